// The toolkit's level panel and selection screen.
#include "GameFixture.h"

#include "levels/LevelSelection.h"
#include "levels/LevelUI.h"
#include "scenes/GMSceneManager.h"

#include <gtest/gtest.h>

namespace {

using RAZUDIZ::LevelManagement::GMSceneManager;
using RAZUDIZ::LevelManagement::LevelData;
using RAZUDIZ::LevelManagement::LevelSelection;
using RAZUDIZ::LevelManagement::LevelUI;
using RAZUDIZ::LevelManagement::LevelType;

// Loads a small menu scene from scratch content files and checks the panels that the level
// selection generates from the catalogue. The selection makes one copy of this template per record
// and places it under the "Content" object, where the tests reach it by child index. A click on an
// unlocked panel goes through the scene manager to the gameplay scene. The catalogue records stay
// shared: a panel points at its record and shows it as of its last update.
constexpr const char* kPanelTemplate = R"({"template": true, "objects": [{"id": "p", "name": "Panel",
    "components": [{"class": "RectTransform"}, {"class": "LevelUI", "fields": {"levelName": {"ref": "n"},
      "levelDescription": {"ref": "d"}, "levelIcon": {"ref": "i"}, "lockedStatus": {"ref": "l"}}}],
    "children": [{"id": "n", "name": "Name", "components": [{"class": "Text"}]},
                 {"id": "d", "name": "Description", "components": [{"class": "Text"}]},
                 {"id": "i", "name": "Icon", "components": [{"class": "Image"}]},
                 {"id": "l", "name": "Lock", "active": false}]}]})";

class LevelPanelTest : public nw::test::GameFixture {
protected:
    void SetUp() override {
        // Only records 0, 13 and 26 start unlocked, which the tests for panels 0, 1 and 2 depend
        // on.
        WriteCatalogue(40);
        content.Write("ui/panel.json", kPanelTemplate);
        content.WriteSceneList({{"Menu", "scenes/Menu.json"}, {"Gameplay", "scenes/Gameplay.json"}});
        content.Write("scenes/Gameplay.json", nw::test::SceneFile({R"({"name": "GameplayMarker"})"}));
        content.Write("scenes/Menu.json", nw::test::SceneFile({
            R"({"id": "bar", "name": "GMSceneManager", "components": [{"class": "Image"}, {"class": "GMSceneManager",
                "fields": {"progressBar": {"ref": "bar"}, "useConsistentLoadingSpeed": false}}]})",
            R"({"id": "c", "name": "Content", "components": [{"class": "RectTransform"}]})",
            R"({"name": "Selection", "components": [{"class": "LevelSelection", "fields": {"autoGenerate": true,
                "content": {"ref": "c"}, "levelUITemplate": {"asset": "ui/panel.json"},
                "levelsData": {"asset": "data/levels.json"}}}]})"}));
        // All files have to exist by now: StartEngine reads the scene list, and loading scene 0
        // generates the panels.
        StartEngine();
        Load(0);
    }
    // Looks the parent up on each call and does not check the index, so i must be below the number
    // of records and the menu scene must still be loaded.
    LevelUI* PanelAt(int i) {
        return nw::Objects::Find("Content")->transform().GetChild(i)->sceneObject()->GetComponent<LevelUI>();
    }
};

TEST_F(LevelPanelTest, GeneratesOnePanelPerRecordInOrder) {
    nw::Transform& parent = nw::Objects::Find("Content")->transform();
    ASSERT_EQ(parent.childCount(), 40);
    // Steps of 13 visit panels 0, 13, 26 and 39, which takes in both ends of the list.
    for (int i = 0; i < 40; i += 13) {
        LevelUI* panel = PanelAt(i);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->levelName->text(), "L" + std::to_string(i));
        EXPECT_EQ(panel->levelDescription->text(), "D" + std::to_string(i));
        EXPECT_EQ(panel->levelIcon->sprite, "icon" + std::to_string(i));
        EXPECT_EQ(panel->RectTransform(), panel->GetComponent<nw::RectTransform>());
    }
    EXPECT_FALSE(PanelAt(0)->lockedStatus->activeSelf());
    EXPECT_TRUE(PanelAt(1)->lockedStatus->activeSelf());
}

TEST_F(LevelPanelTest, LockedPanelIgnoresClicksAndUnlockedOneLoadsGameplay) {
    // The locked panel comes first, while nothing is loading yet, so a load started by mistake
    // would show.
    PanelAt(1)->OnLevelUIClicked();
    EXPECT_FALSE(GMSceneManager::Instance()->IsLoading());
    PanelAt(0)->OnLevelUIClicked();
    EXPECT_TRUE(GMSceneManager::Instance()->IsLoading());
    // The click only starts the load; the scene changes during these frames. The gameplay scene
    // holds no manager, so the last check also shows that the menu's one survived the change.
    engine->Step(3);
    EXPECT_NE(nw::Objects::Find("GameplayMarker"), nullptr);
    EXPECT_FALSE(GMSceneManager::Instance()->IsLoading());
}

TEST_F(LevelPanelTest, PanelShowsTheRecordAsOfTheLastUpdate) {
    LevelUI* panel = PanelAt(2);
    // Points at the record itself, so the change below reaches the catalogue at once but the panel
    // only when it is updated.
    LevelData* record = panel->levelData;
    record->isUnlocked = true;
    EXPECT_TRUE(panel->lockedStatus->activeSelf());
    panel->UpdateLevelUI();
    EXPECT_FALSE(panel->lockedStatus->activeSelf());
    // Without a record the panel shows nothing and ignores clicks.
    panel->SetLevelUIData(nullptr);
    panel->OnLevelUIClicked();
    EXPECT_FALSE(GMSceneManager::Instance()->IsLoading());
}

}  // namespace
