// The game's scene manager: the loading bar holds the new scene back, one load at a time, the
// time scale after a load, the staged load, and the one surviving instance.
#include "../levels/GameFixture.h"

#include "nw/Scenes.h"
#include "nw/Time.h"
#include "scenes/RirodSceneLoader.h"
#include "scenes/RirodSceneManager.h"

#include <gtest/gtest.h>

namespace {

// Drives RirodSceneManager through direct scene loads, loads requested by showing the loading
// screen, and staged loads that swap objects within the current scene. The manager and its loading
// screen survive scene changes, so pointers taken after the first load stay usable throughout a
// test. Scene files must be written before the engine starts, which is why Start and the staged
// tests follow a fixed order: write, start, load, fetch the manager. Index 0 is MainMenu, 1 is
// Gameplay and 2 is Other.
class RirodSceneManagerTest : public nw::test::GameFixture {
protected:
    RirodSceneManager* manager = nullptr;
    nw::Slider* bar = nullptr;

    // At the default speed a load is over within three steps; tests that need to look at a load in
    // progress pass 0.25 to stretch it.
    void Start(float speed = 5, bool consistent = true, std::vector<std::string> gameplay = {}) {
        WriteScenes(gameplay, speed, consistent);
        StartEngine();
        Load(0);
        manager = RirodSceneManager::Instance();
        ASSERT_NE(manager, nullptr);
        bar = manager->progressBar.Get();
        ASSERT_NE(bar, nullptr);
    }
    std::string ActiveScene() const { return nw::SceneManagement::GetActiveScene().name; }
};

TEST_F(RirodSceneManagerTest, SlowBarHoldsTheSceneBackUntilNearlyFull) {
    Start(0.25f);
    manager->LoadScene(1);
    // The first step runs at once: factors 0.25, 0.5, 0.75, 1.0 over four steps.
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_TRUE(manager->loadingScreen->activeSelf());
    engine->Step();
    // Each step closes part of the gap to 1 by the growing factor: 0.25 + 0.5 * 0.75 = 0.625, then
    // 0.625 + 0.75 * 0.375 = 0.90625, and the last factor of 1 fills the bar.
    EXPECT_FLOAT_EQ(bar->value(), 0.625f);
    engine->Step();
    EXPECT_NEAR(bar->value(), 0.906f, 1e-3);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    engine->Step();  // the fourth step allows activation; the scene switches at the frame's end
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    // The scene has switched but the load is not finished: the manager needs one more step to hide
    // the screen and accept new requests.
    EXPECT_TRUE(manager->IsLoading());
    engine->Step();
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(manager->loadingScreen->activeSelf());
}

// Later requests are dropped, not queued. A queued one would raise the count of starts to 2 and
// could end in Other.
TEST_F(RirodSceneManagerTest, SecondRequestWhileLoadingIsDropped) {
    Start(0.25f);
    int starts = 0, finishes = 0;
    manager->onLoadingStart.AddListener([&] { ++starts; });
    manager->onLoadingFinished.AddListener([&] { ++finishes; });
    manager->LoadScene(1);
    manager->LoadScene(1);
    manager->LoadScene(2);
    engine->Step(8);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

// The fill does not depend on scaled time, so a load started from a paused game still completes,
// and it leaves the time scale at 1 rather than at the 0 it found.
TEST_F(RirodSceneManagerTest, LoadEndsAtNormalSpeedAfterPause) {
    Start();
    nw::Time::SetTimeScale(0);
    manager->LoadScene(std::string("Other"));
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "Other");
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FLOAT_EQ(nw::Time::timeScale(), 1.0f);
}

// The loaded scene contains a manager too. The newcomer has to go, not the one already running,
// because that one is in the middle of the load.
TEST_F(RirodSceneManagerTest, DuplicateInReloadedSceneDestroysItself) {
    Start();
    manager->LoadScene(1);
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    // The text is matched as logged, with a literal T in place of the type name.
    EXPECT_TRUE(Has(warnings, "Duplicate Instance of T has been Destroyed!"));
    auto all = nw::Objects::FindObjectsOfType<RirodSceneManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], manager);
    EXPECT_EQ(RirodSceneManager::Instance(), manager);
}

TEST_F(RirodSceneManagerTest, RequestThroughTheLoadingScreen) {
    // How the game asks for a load: fill the request, show the screen; its content loads.
    Start();
    // This flag chooses what showing the screen starts: false loads the scene in sceneToLoad, true
    // runs the staged load.
    manager->isFakeLoading = false;
    manager->sceneToLoad = 2;
    // No load method is called here; the content of the screen starts the load as it becomes
    // active.
    manager->ShowLoadingScreen(true);
    EXPECT_TRUE(manager->IsLoading());
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "Other");
    EXPECT_FALSE(manager->loadingScreen->activeSelf());
}

// With steady speed off the bar takes its value from the load itself, so it is not yet full right
// after the request and reaches 1 by the end.
TEST_F(RirodSceneManagerTest, FollowsTheLoadProgressWithoutSteadySpeed) {
    Start(5, false);
    manager->LoadScene(1);
    EXPECT_LT(bar->value(), 0.98f);
    engine->Step(4);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

// A request that cannot be met must clear the loading state again. Otherwise the manager would
// drop every later request as a second load, and the valid one at the end would never start.
TEST_F(RirodSceneManagerTest, SceneOutsideTheListLeavesTheManagerUsable) {
    Start();
    manager->LoadScene(7);
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(manager->loadingScreen->activeSelf());
    manager->LoadScene(std::string("NoSuchScene"));
    EXPECT_FALSE(errors.empty());
    manager->LoadScene(2);
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "Other");
}

TEST_F(RirodSceneManagerTest, StagedLoadSwapsTheListsAtDefaultSpeed) {
    WriteScenes({});
    // Replaces the menu scene just written with one holding the two objects to swap. This has to
    // come before Load(0) reads the file.
    content.Write("scenes/MainMenu.json",
                  nw::test::SceneFile({nw::test::SceneManagerObject(), R"({"name": "Old"})",
                                       R"({"name": "New", "active": false})"}));
    StartEngine();
    Load(0);
    manager = RirodSceneManager::Instance();
    bar = manager->progressBar.Get();
    nw::SceneObject* oldObj = nw::Objects::Find("Old");
    // New starts inactive, hence the second argument to the lookup.
    nw::SceneObject* newObj = nw::Objects::Find("New", true);
    // Neither 0 nor 1, so the check at the end shows that a staged load leaves the time scale
    // alone, where a scene load sets it to 1.
    float timeScaleBefore = 0.5f;
    nw::Time::SetTimeScale(timeScaleBefore);
    manager->SetObjsToDeload({oldObj});
    manager->SetObjsToLoad({newObj});
    manager->isFakeLoading = true;
    manager->ShowLoadingScreen(true);  // the screen's content runs Load: the staged load
    // The swap has two halves: the old object disappears within the call, the new one appears only
    // with the next step, when the screen is hidden.
    EXPECT_FALSE(oldObj->activeSelf());
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    // Loading is already reported as over while the screen is still up, so IsLoading does not tell
    // whether the new objects are visible.
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(newObj->activeSelf());
    EXPECT_TRUE(manager->loadingScreen->activeSelf());
    engine->Step();
    EXPECT_TRUE(newObj->activeSelf());
    EXPECT_FALSE(manager->loadingScreen->activeSelf());
    EXPECT_FLOAT_EQ(nw::Time::timeScale(), timeScaleBefore);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "MainMenu");
}

TEST_F(RirodSceneManagerTest, LoadThatShowsTheScreenItselfStartsNoSecondLoad) {
    // A staged request left behind (isFakeLoading still set) must not turn a direct scene load,
    // or a direct staged load, into two loads when the load itself brings the screen up.
    WriteScenes({});
    // The slow speed of 0.25 spreads the loads over several steps, leaving room for a second one
    // to show up in the counters.
    content.Write("scenes/MainMenu.json",
                  nw::test::SceneFile({nw::test::SceneManagerObject(0.25f), R"({"name": "Old"})",
                                       R"({"name": "New", "active": false})"}));
    StartEngine();
    Load(0);
    manager = RirodSceneManager::Instance();
    nw::SceneObject* oldObj = nw::Objects::Find("Old");
    nw::SceneObject* newObj = nw::Objects::Find("New", true);
    int starts = 0, finishes = 0;
    manager->onLoadingStart.AddListener([&] { ++starts; });
    manager->onLoadingFinished.AddListener([&] { ++finishes; });
    manager->SetObjsToDeload({oldObj});
    manager->SetObjsToLoad({newObj});
    manager->isFakeLoading = true;

    // Showing the screen would normally start a load of its own, as in the tests above; the count
    // of 1 shows that it does not while one is under way.
    manager->LoadObjects();  // the screen is hidden: the staged load shows it
    EXPECT_EQ(starts, 1);
    engine->Step(6);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(newObj->activeSelf());
    EXPECT_FALSE(manager->loadingScreen->activeSelf());

    // Old is switched on again as a marker: a stray staged load would switch it off within the
    // LoadScene call. The lists and isFakeLoading are still set from the first half.
    oldObj->SetActive(true);
    manager->LoadScene(2);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(oldObj->activeSelf());  // no staged load beside the scene load
    engine->Step(6);
    EXPECT_EQ(ActiveScene(), "Other");
    EXPECT_EQ(finishes, 2);
}

// The loader sits on the loading screen and only passes calls on, so its effects are read from the
// manager's fields.
TEST_F(RirodSceneManagerTest, LoaderForwardsToTheManager) {
    Start();
    auto* loader = manager->loadingScreen->GetComponent<RirodSceneLoader>();
    ASSERT_NE(loader, nullptr);
    loader->objsToLoad = {manager->loadingScreen};
    loader->SetObjs();
    EXPECT_EQ(manager->objsToLoad.size(), 1u);
    loader->SetFakeLoadingStatus(true);
    EXPECT_TRUE(manager->isFakeLoading);
    // Puts the flag back so that the loads below are scene loads, not staged ones.
    loader->SetFakeLoadingStatus(false);
    loader->SetLoadSceneIndex(1);
    EXPECT_EQ(manager->sceneToLoad, 1);
    // The target is the active scene's index plus one, 0 + 1 = 1.
    loader->LoadNextScene();  // 0 + 1
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    // The loader is still usable after the switch because its screen survives with the manager. A
    // restart ends in the same scene it began in, so IsLoading is what proves that a load took
    // place.
    loader->RestartScene();
    EXPECT_TRUE(manager->IsLoading());
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

// Asking for the instance does not create one: without a manager in the scene it returns null and
// logs an error naming the type.
TEST_F(RirodSceneManagerTest, NoInstanceLogsTheTypeName) {
    content.WriteSceneList({{"Empty", "scenes/Empty.json"}});
    content.Write("scenes/Empty.json", nw::test::SceneFile({R"({"name": "Nothing"})"}));
    StartEngine();
    Load(0);
    EXPECT_EQ(RirodSceneManager::Instance(), nullptr);
    EXPECT_TRUE(Has(errors, "There is No Instance Available of type: RirodSceneManager !"));
}

}  // namespace
