// The toolkit's scene manager: the steady fill runs on scaled time and holds the scene back.
#include "../levels/GameFixture.h"

#include "nw/Scenes.h"
#include "nw/Time.h"
#include "scenes/GMSceneManager.h"

#include <gtest/gtest.h>

namespace {

using RAZUDIZ::LevelManagement::GMSceneManager;

// Runs GMSceneManager with its steady fill between two scenes that each contain the same manager
// object. A load shows the loading screen, fills the bar on scaled time and lets the new scene in
// only once the bar has filled. SetUp writes both scenes before the engine starts, then fetches
// the manager and its bar.
class GMSceneManagerTest : public nw::test::GameFixture {
protected:
    GMSceneManager* manager = nullptr;
    nw::Image* bar = nullptr;
    void SetUp() override {
        // This local string hides the member of the same name, hence this->manager below. The
        // object is its own progress bar through its Image, and the loading screen is its inactive
        // child.
        std::string manager = R"({"id": "m", "name": "GMSceneManager", "components": [{"class": "Image"},
            {"class": "GMSceneManager", "fields": {"progressBar": {"ref": "m"}, "loadingScreen": {"ref": "s"},
             "useConsistentLoadingSpeed": true, "consistentLoadingSpeed": 5}}],
            "children": [{"id": "s", "name": "Screen", "active": false}]})";
        content.WriteSceneList({{"A", "scenes/A.json"}, {"B", "scenes/B.json"}});
        content.Write("scenes/A.json", nw::test::SceneFile({manager}));
        content.Write("scenes/B.json", nw::test::SceneFile({manager}));
        StartEngine();
        Load(0);
        this->manager = GMSceneManager::Instance();
        ASSERT_NE(this->manager, nullptr);
        bar = this->manager->progressBar.Get();
    }
};

TEST_F(GMSceneManagerTest, SteadyFillFollowsScaledTimeAndHoldsTheScene) {
    nw::Time::SetTimeScale(0);
    manager->LoadScene(1);
    manager->LoadScene(1);  // ignored while loading
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_TRUE(manager->loadingScreen->activeSelf());
    // At time scale 0 even thirty steps add nothing to the bar, so scene B stays out.
    engine->Step(30);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);  // paused: the bar stands still
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "A");
    nw::Time::SetTimeScale(1);
    engine->Step(5);
    EXPECT_GT(bar->fillAmount(), 0.0f);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "A");
    engine->Step(120);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "B");
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(manager->loadingScreen->activeSelf());
    // Scene B brings a manager of its own, yet only one remains.
    EXPECT_EQ(nw::Objects::FindObjectsOfType<GMSceneManager>().size(), 1u);
}

}  // namespace
