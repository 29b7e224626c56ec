// The splash screen and the small scene helpers: messages every 5 s and the next scene at 25 s,
// the clamped time scale, the timed fake loading panel, and leaving a paused level.
#include "../levels/GameFixture.h"

#include "levels/Gameconstent.h"
#include "nw/FirstPersonKit.h"
#include "nw/Scenes.h"
#include "nw/Time.h"
#include "scenes/RestartGameUI.h"
#include "scenes/RirodSceneManager.h"
#include "scenes/SceneHandler.h"
#include "scenes/TimeScaleChanger.h"
#include "scenes/UImanage.h"

#include <gtest/gtest.h>

namespace {

using RAZUDIZ::Utils::MiniComponents::Misc::TimeScaleChanger;

// The tests write scene JSON into the fixture's content, start the engine, load a scene by its
// place in the scene list and step frames, then read the live objects. That order holds
// throughout: the content is written before StartEngine, and objects are looked up after Load.
// Time scale, the current level number and the scene manager are reached through global access, so
// a test sets the ones it depends on itself. ActiveScene names the scene now running, which is how
// a finished scene change is seen.
class SceneHelpersTest : public nw::test::GameFixture {
protected:
    std::string ActiveScene() const { return nw::SceneManagement::GetActiveScene().name; }
};

TEST_F(SceneHelpersTest, SplashShowsFiveMessagesThenLoadsItsScene) {
    // Load takes the position in this list, so Load(1) opens Splash, while the script names its
    // next scene by levelName.
    content.WriteSceneList({{"MainMenu", "scenes/MainMenu.json"}, {"Splash", "scenes/Splash.json"}});
    content.Write("scenes/MainMenu.json", nw::test::SceneFile({R"({"name": "Menu"})"}));
    // One object carries the text, the slider and the script, so both references lead back to the
    // object itself.
    content.Write("scenes/Splash.json", nw::test::SceneFile({R"({"id": "t", "name": "Splash", "components": [
        {"class": "Text"}, {"class": "Slider"},
        {"class": "SplashScript", "fields": {"timepassStrings": {"ref": "t"}, "levelName": "MainMenu", "sld": {"ref": "t"}}}]})"}));
    StartEngine();
    // The scale is left at one half before loading, so the value of 1 checked after the first step
    // must come from the splash scene.
    nw::Time::SetTimeScale(0.5f);
    Load(1);
    auto* text = nw::Objects::Find("Splash")->GetComponent<nw::Text>();
    auto* bar = nw::Objects::Find("Splash")->GetComponent<nw::Slider>();
    engine->Step();  // Start: time scale 1, first message
    EXPECT_FLOAT_EQ(nw::Time::timeScale(), 1.0f);
    const char* messages[] = {"Vorrask are Starting Up", "Loading the Environment Systems", "Setting Players",
                              "Get Your Freak On!", "Time to Escape to Hospital!"};
    // A message stands for 300 frames, which is 5 s at 60 frames a second: 299 steps keep it and
    // one more changes it. The last message gets no extra step here, so the loop ends after 1 + 4
    // * 300 + 299 = 1500 frames with Splash still active, one frame short of the change.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text->text(), messages[i]) << i;
        engine->Step(299);  // just before the next 5 s mark
        EXPECT_EQ(text->text(), messages[i]) << i;
        if (i < 4) {
            engine->Step(1);
            EXPECT_EQ(text->text(), messages[i + 1]) << i;
        }
    }
    EXPECT_EQ(ActiveScene(), "Splash");
    // One frame is still to go, so the bar is compared with a tolerance and not for exact
    // fullness.
    EXPECT_NEAR(bar->value(), 1.0f, 0.01f);
    engine->Step(1);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(SceneHelpersTest, TimeScaleIsClampedToPauseAndNormal) {
    content.WriteSceneList({{"S", "scenes/S.json"}});
    content.Write("scenes/S.json", nw::test::SceneFile({R"({"name": "T", "components": [{"class": "TimeScaleChanger"}]})"}));
    StartEngine();
    Load(0);
    auto* changer = nw::Objects::Find("T")->GetComponent<TimeScaleChanger>();
    // Values above 1 come back as 1 and values below 0 as 0, while 0.5 passes through unchanged.
    // The two limits themselves are covered by the last two pairs.
    struct Case { float in, out; } cases[] = {{2.5f, 1}, {-1, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}};
    for (auto c : cases) {
        changer->SetTimeScale(c.in);
        EXPECT_FLOAT_EQ(nw::Time::timeScale(), c.out) << c.in;
    }
}

TEST_F(SceneHelpersTest, FakeLoadingPanelWaitsInScaledTime) {
    content.WriteSceneList({{"S", "scenes/S.json"}});
    content.Write("scenes/S.json", nw::test::SceneFile({
        R"({"id": "lp", "name": "LoadingPanel"})", R"({"id": "fp", "name": "FakePanel", "active": false})",
        R"({"name": "Door", "active": false})",
        R"({"name": "Handler", "components": [{"class": "SceneHandler", "fields": {"loadingPanel": {"ref": "lp"},
            "fakedLoadingPanel": {"ref": "fp"}, "fakedLoadingPanelDuration": 2}}]})"}));
    StartEngine();
    Load(0);
    auto* handler = nw::Objects::Find("Handler")->GetComponent<SceneHandler>();
    // The second argument makes Find include inactive objects; Door and FakePanel both start
    // inactive.
    nw::SceneObject* door = nw::Objects::Find("Door", true);
    nw::SceneObject* fake = nw::Objects::Find("FakePanel", true);
    // With the scale at 0 the panel still has to appear at once, because LoadObject shows it
    // directly. Only the wait that follows depends on game time.
    nw::Time::SetTimeScale(0);
    handler->LoadObject(door);
    // The scene data leaves LoadingPanel active, so finding it inactive here means it was switched
    // off by the time LoadObject returned.
    EXPECT_FALSE(nw::Objects::Find("LoadingPanel", true)->activeSelf());
    EXPECT_TRUE(fake->activeSelf());
    // Ten real seconds pass, five times the panel's duration, yet no scaled time does, so neither
    // object changes.
    engine->Step(600);
    EXPECT_TRUE(fake->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    nw::Time::SetTimeScale(1);
    // The 2 s duration takes 120 frames at normal speed; five more leave room for the frames on
    // which the wait starts and ends.
    engine->Step(125);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(fake->activeSelf());
}

TEST_F(SceneHelpersTest, LeavingAPausedLevelResumesAndLoadsTheMenu) {
    WriteScenes({R"({"name": "_FPSPlayer", "tag": "Player", "components": [{"class": "FPSPlayer"}, {"class": "InteractionManager"}, {"class": "Inventory"}]})",
                 R"({"name": "Pause", "components": [{"class": "GameMenu"}, {"class": "RestartGameUI"}]})"});
    StartEngine();
    Load(1);
    // An item is put in first so that the count of 0 after leaving shows the inventory was
    // emptied.
    nw::fps::Kit().inventory()->Add("key");
    auto* menu = nw::fps::Kit().gameMenu();
    menu->Open();
    EXPECT_FLOAT_EQ(nw::Time::timeScale(), 0.0f);
    // The flag is raised beforehand so that reading it as false afterwards shows that ExitGame
    // clears it.
    RirodSceneManager::Instance()->isFakeLoading = true;
    nw::Objects::Find("Pause")->GetComponent<RestartGameUI>()->ExitGame();
    EXPECT_FLOAT_EQ(nw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(menu->isOpen);
    EXPECT_EQ(nw::fps::Kit().inventory()->Count(), 0);
    auto* scenes = RirodSceneManager::Instance();
    // ExitGame only requests the change: index 0 is recorded and the loading screen is up, but
    // loading is still in progress. The active scene is therefore checked a few frames later.
    EXPECT_EQ(scenes->sceneToLoad, 0);
    EXPECT_FALSE(scenes->isFakeLoading);
    EXPECT_TRUE(scenes->IsLoading());
    EXPECT_TRUE(scenes->loadingScreen->activeSelf());
    engine->Step(3);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(SceneHelpersTest, ObjectiveOfTheCurrentLevel) {
    content.WriteSceneList({{"S", "scenes/S.json"}});
    content.Write("scenes/S.json", nw::test::SceneFile({
        R"({"id": "p", "name": "Panel", "active": false, "children": [{"id": "t", "name": "Text", "components": [{"class": "Text"}]}]})",
        R"({"name": "Objective", "active": false, "components": [{"class": "UImanage", "fields": {
            "LevelObjective": ["first", "second"], "objectivePanelobj": {"ref": "p"}, "objectiveTextInput": {"ref": "t"}}}]})"}));
    StartEngine();
    Load(0);
    nw::SceneObject* objective = nw::Objects::Find("Objective", true);
    nw::SceneObject* panel = nw::Objects::Find("Panel", true);
    // The number is a zero-based index into LevelObjective, so 1 selects "second". It is set
    // before the object is activated, because activation is what fills in and shows the panel.
    Gameconstent::currentLevelNo = 1;
    objective->SetActive(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(nw::Objects::Find("/Panel/Text", true)->GetComponent<nw::Text>()->text(), "second");
    objective->SetActive(false);
    // Closing the panel by hand makes its state after the next activation depend on that
    // activation alone.
    panel->SetActive(false);
    Gameconstent::currentLevelNo = 5;  // no objective written: no panel, a warning
    objective->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(warnings.empty());
    // The level number is static and outlives this test, so it is put back to 0 for whatever runs
    // next in the same process.
    Gameconstent::currentLevelNo = 0;
}

}  // namespace
