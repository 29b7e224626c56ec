// The game's level-selection screen: stored progress shown on the buttons, one click handler per
// button however often it is switched on and off, the interstitial asked for on every click, and
// the gameplay load of the chosen level. The shipped menu is checked for buttons whose slot
// position and list position disagree.
#include "../ads/AdsTestFixture.h"
#include "../levels/GameFixture.h"

#include "engine/ads/AdNetworks.h"
#include "levels/RirodLevelManager.h"
#include "menus/RirodLevelSelection.h"
#include "menus/RirodLevelUI.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/Scenes.h"
#include "nw/Transform.h"
#include "nw/UI.h"
#include "scenes/RirodSceneManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using RAZUDIZ::DataManagement::GMPlayerPrefs;

class LevelSelectionTest : public nw::test::GameFixture {
protected:
    static constexpr int kLevels = 6;
    std::unique_ptr<nw::ads::AdNetworks> networks;

    // The menu: the surviving scene manager, the ads, the screen and one panel of slots, each slot
    // holding a button with a number label and a padlock. `buttons` may list fewer than kLevels.
    void StartMenu(int buttons = kLevels) {
        content.Write("ads.json", nw::test::ShippedAdSettings());
        WriteCatalogue(kLevels, {0, 2});
        WriteScenes({});
        nlohmann::json slots = nlohmann::json::array(), list = nlohmann::json::array();
        for (int i = 0; i < kLevels; ++i) {
            std::string n = std::to_string(i);
            slots.push_back(
                {{"name", "Slot" + n},
                 {"children",
                  {{{"id", "b" + n},
                    {"name", "Button"},
                    {"components",
                     {{{"class", "Button"}}, {{"class", "RirodLevelUI"}, {"fields", {{"text", {{"ref", "t" + n}}}}}}}},
                    {"children",
                     {{{"id", "t" + n}, {"name", "Label"}, {"components", {{{"class", "Text"}}}}},
                      {{"name", "Lock"}}}}}}}});
            if (i < buttons) list.push_back({{"ref", "b" + n}});
        }
        nlohmann::json screen = {
            {"name", "LevelSelection"},
            {"components",
             {{{"class", "RirodLevelSelection"},
               {"fields", {{"levelsData", {{"asset", "data/levels.json"}}}, {"levelsUI", list}}}}}}};
        nlohmann::json panel = {{"name", "Levels"}, {"children", slots}};
        content.Write("scenes/MainMenu.json",
                      nw::test::SceneFile({nw::test::SceneManagerObject(),
                                           R"({"name": "Ads", "components": [{"class": "AdsPlugin"}]})",
                                           R"({"name": "Driver", "components": [{"class": "CustomAdmanager"}]})",
                                           screen.dump(), panel.dump()}));
        StartEngine();
        networks = std::make_unique<nw::ads::AdNetworks>(*engine);
        Load(0);
    }

    void TearDown() override {
        // Scenes go before the networks they talk to.
        engine.reset();
        networks.reset();
        GameFixture::TearDown();
    }

    RirodLevelUI* Button(int i) {
        return nw::Objects::Find("/Levels/Slot" + std::to_string(i) + "/Button", true)->GetComponent<RirodLevelUI>();
    }
    bool Interactable(int i) { return Button(i)->GetComponent<nw::Button>()->interactable; }
    bool LockShown(int i) { return Button(i)->transform().Find("Lock")->sceneObject()->activeSelf(); }
    std::string Number(int i) { return Button(i)->text->text(); }
    // Show requests of every kind on the three networks.
    int AdShows() {
        return networks->mobile().ledger().Count("show") + networks->service().ledger().Count("show") +
               networks->mediation().ledger().Count("show");
    }
    int Interstitials() {
        return networks->mobile().ledger().Count("show", "interstitial") +
               networks->service().ledger().Count("show", "placement") +
               networks->mediation().ledger().Count("show", "interstitial");
    }
    RirodSceneManager* Scenes() { return RirodSceneManager::Instance(); }
    RirodLevelSelection* Selection() {
        return nw::Objects::Find("/LevelSelection", true)->GetComponent<RirodLevelSelection>();
    }
    void WaitForAds() { engine->Step(7 * 60); }  // past the driver's delayed calls and the first loads
};

TEST_F(LevelSelectionTest, FreshInstallationShowsTheAuthoredLocksAndLaterTheSavedProgress) {
    StartMenu();
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (int i = 0; i < kLevels; ++i) {
        const bool open = i == 0 || i == 2;
        EXPECT_EQ(Interactable(i), open) << i;
        EXPECT_EQ(LockShown(i), !open) << i;
        EXPECT_EQ(Number(i), std::to_string(i + 1));
        EXPECT_EQ(Button(i)->levelDataIndex, i);
    }

    // What the level manager saves after level 1 is finished, and a level locked again in the store:
    // the stored flags replace the authored ones when the menu comes back.
    GMPlayerPrefs::SaveBool(true, RirodLevelManager::CompletedKey(0));
    GMPlayerPrefs::SaveBool(true, RirodLevelManager::UnlockedKey(1));
    GMPlayerPrefs::SaveBool(false, RirodLevelManager::UnlockedKey(2));
    Load(0);
    EXPECT_TRUE(Interactable(1));
    EXPECT_FALSE(LockShown(1));
    EXPECT_FALSE(Interactable(2));
    EXPECT_TRUE(LockShown(2));
    EXPECT_TRUE(Selection()->LevelsData()->levels[0].hasCompleted);

    // Every enable reads the store again, without a scene load.
    GMPlayerPrefs::SaveBool(true, RirodLevelManager::UnlockedKey(3));
    Selection()->sceneObject()->SetActive(false);
    Selection()->sceneObject()->SetActive(true);
    EXPECT_TRUE(Interactable(3));
    EXPECT_FALSE(LockShown(3));
}

TEST_F(LevelSelectionTest, SwitchedOnAndOffThreeTimesOneClickRunsOnce) {
    StartMenu();
    WaitForAds();
    nw::SceneObject* button = Button(2)->sceneObject();
    for (int n = 0; n < 3; ++n) {
        button->SetActive(false);
        button->SetActive(true);
    }
    EXPECT_EQ(button->GetComponent<nw::Button>()->onClick.ListenerCount(), 1);
    const int before = AdShows();
    ASSERT_TRUE(button->GetComponent<nw::Button>()->Press());
    EXPECT_EQ(AdShows() - before, 1);
    EXPECT_EQ(Interstitials(), 1);

    // One load of the gameplay scene with the button's level made current.
    EXPECT_EQ(Selection()->LevelsData()->CurrentLevelIndex(), 2);
    EXPECT_FALSE(Scenes()->isFakeLoading);
    EXPECT_EQ(Scenes()->sceneToLoad, 1);
    EXPECT_TRUE(Scenes()->loadingScreen->activeSelf());
    EXPECT_TRUE(Scenes()->IsLoading());
    engine->Step(10);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Gameplay");
    EXPECT_EQ(nw::Objects::Find("/LevelSelection", true), nullptr);
}

TEST_F(LevelSelectionTest, LockedOrEmptyButtonAsksForAnAdAndLoadsNothing) {
    StartMenu();
    WaitForAds();
    // A locked button does not react to a tap.
    const int before = AdShows();
    EXPECT_FALSE(Button(1)->GetComponent<nw::Button>()->Press());
    EXPECT_EQ(AdShows(), before);
    // Reached anyway (the handler called directly), the ad is asked for first; the level stays shut.
    Button(1)->OnLevelClicked();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(Scenes()->loadingScreen->activeSelf());
    EXPECT_EQ(Selection()->LevelsData()->CurrentLevelIndex(), 0);

    // A button the screen has not filled: the ad, and nothing else.
    nw::SceneObject* extra = nw::SceneObject::Create("Extra", &nw::Objects::Find("/Levels", true)->transform());
    extra->AddComponent<nw::Button>();
    RirodLevelUI* empty = extra->AddComponent<RirodLevelUI>();
    empty->UpdateUI();
    EXPECT_TRUE(extra->GetComponent<nw::Button>()->interactable);
    empty->OnLevelClicked();
    EXPECT_EQ(Interstitials(), 2);
    EXPECT_FALSE(Scenes()->loadingScreen->activeSelf());
}

TEST_F(LevelSelectionTest, TooFewButtonsIsNamedOnceAndTheRestAreFilled) {
    StartMenu(4);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("4 buttons for 6 levels"), std::string::npos) << errors.front();
    ASSERT_NE(Button(3)->levelData, nullptr);
    EXPECT_FALSE(Interactable(3));
    EXPECT_FALSE(Button(5)->levelData);

    // An empty entry in the list is named too; the buttons after it are still filled.
    Selection()->levelsUI[1].Reset();
    errors.clear();
    Selection()->LoadLevelData();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("levelsUI entry 1 is empty"), std::string::npos) << errors[1];
    EXPECT_NE(Button(2)->levelData, nullptr);
}

TEST_F(LevelSelectionTest, OutOfRangeIndexIsClampedBeforeTheLoad) {
    StartMenu();
    Selection()->SetCurrentLevelIndex(99);
    EXPECT_EQ(Selection()->LevelsData()->CurrentLevelIndex(), kLevels - 1);
    EXPECT_EQ(Scenes()->sceneToLoad, 1);
    EXPECT_TRUE(Scenes()->loadingScreen->activeSelf());
}

// In the shipped menu every button's slot stands at its catalogue index, so the number shown, the
// level started and the lock state all name the same level, in all three group panels.
TEST(ShippedLevelSelectionTest, EveryButtonStartsTheLevelItShows) {
    nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
    nw::MemoryPreferenceStore prefs;
    nw::SetPrefs(&prefs);
    nw::LoadError err;
    ASSERT_TRUE(engine.content().LoadSceneList(&err)) << err.ToString();
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    auto* selection = nw::Objects::FindObjectOfType<RirodLevelSelection>(true);
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(selection->levelsData);
    const auto& records = selection->levelsData->levels;
    ASSERT_EQ(selection->levelsUI.size(), records.size());
    for (const char* group : {"/MenuCanvas/BabyLevels", "/MenuCanvas/GhostLevels", "/MenuCanvas/NightMareLevels"})
        nw::Objects::Find(group, true)->SetActive(true);  // each button's own enable sets its index again
    for (size_t i = 0; i < records.size(); ++i) {
        RirodLevelUI* button = selection->levelsUI[i].Get();
        ASSERT_NE(button, nullptr) << i;
        EXPECT_TRUE(button->sceneObject()->activeInHierarchy()) << i;
        EXPECT_EQ(button->levelDataIndex, static_cast<int>(i));
        EXPECT_EQ(button->levelData, &records[i]);
        ASSERT_TRUE(button->text) << i;
        EXPECT_EQ(button->text->text(), std::to_string(i + 1));
        EXPECT_EQ(button->GetComponent<nw::Button>()->interactable, records[i].isUnlocked) << i;
    }
    nw::SetPrefs(nullptr);
}

}  // namespace
