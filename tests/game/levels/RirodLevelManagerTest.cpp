// The gameplay scene's level manager: the level copied from the catalogue, saved progress, the
// analytics events and where LoadNextLevel leads at the ends of the three groups.
#include "GameFixture.h"

#include "levels/Gameconstent.h"
#include "levels/RirodLevelManager.h"
#include "nw/FirstPersonKit.h"
#include "nw/Scenes.h"
#include "nw/Time.h"
#include "scenes/RirodSceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RAZUDIZ::LevelManagement::LevelsData;

// Plays a gameplay scene written as JSON and checks what its level manager leaves behind. Play
// makes a catalogue index current, loads the gameplay scene and picks up the manager created
// there; a test then calls that manager and compares catalogue flags, preference entries,
// analytics names and the scene asked for. The catalogue asset is shared by the test and the
// manager, so a flag changed on either side is seen by the other. Indices start at 0 while the
// level numbers in events start at 1, so index 7 reports "Level 8 Started".
class RirodLevelManagerTest : public nw::test::GameFixture {
protected:
    // Belongs to the loaded gameplay scene, so it must be fetched again after a scene change; Play
    // does that.
    RirodLevelManager* manager = nullptr;
    LevelsData* catalogue = nullptr;

    // Panels: the start and finished panels exist, the failed one is left out.
    void SetUp() override {
        // This number is static and outlives a test. The manager fills it only while it is 0, so a
        // leftover value would break the checks on it.
        Gameconstent::currentLevelNo = 0;
        // Forty records, indices 0 to 39. With an unlocked and a completed flag saved for each, a
        // full save makes the 80 entries the tests count.
        WriteCatalogue(40);
        WriteScenes({
            R"({"name": "_FPSPlayer", "tag": "Player", "components": [{"class": "FPSPlayer"}, {"class": "InteractionManager"}, {"class": "Inventory"}]})",
            R"({"id": "start", "name": "StartPanel", "components": [{"class": "RectTransform"}, {"class": "LevelUI", "fields": {"levelName": {"ref": "startName"}}}],
                "children": [{"id": "startName", "name": "Name", "components": [{"class": "Text"}]}]})",
            R"({"id": "done", "name": "FinishedPanel", "components": [{"class": "RectTransform"}, {"class": "LevelUI", "fields": {"levelName": {"ref": "doneName"}}}],
                "children": [{"id": "doneName", "name": "Name", "components": [{"class": "Text"}]}]})",
            R"({"name": "LevelManager", "components": [{"class": "RirodLevelManager", "fields": {
                "levelsData": {"asset": "data/levels.json"}, "triggerStartOnAwake": true,
                "levelStartUI": {"ref": "start"}, "levelFinishedUI": {"ref": "done"}}}],
                "children": [{"name": "AuthoredLevel", "components": [{"class": "Level"}]}]})",
        });
        StartEngine();
    }

    // Starts the gameplay scene at a level, as the level selection would.
    void Play(int index) {
        // Leaving the gameplay scene first removes the manager of an earlier Play, so the index
        // below is set before the next manager exists.
        Load(0);
        auto* data = static_cast<LevelsData*>(engine->content().GetAsset("data/levels.json", nullptr));
        ASSERT_NE(data, nullptr);
        // Must come before Load(1): the manager copies the current level when it is created.
        data->SetCurrentLevelIndex(index);
        Load(1);
        engine->Step();
        manager = nw::Objects::FindObjectOfType<RirodLevelManager>();
        ASSERT_NE(manager, nullptr);
        catalogue = manager->levelsData.Get();
        ASSERT_EQ(catalogue, data);  // one shared instance
        ASSERT_TRUE(manager->currentLevel);
    }
    // The default of -1 makes a missing entry read as false, the same answer as a stored 0. Where
    // the difference matters, the tests count the entries too.
    bool StoredBool(const std::string& name) { return prefs.GetInt(name, -1) == 1; }
};

// Index 7 shows up in three forms: "Level7" as the copy's object name, "L7" on both panels and
// "Level 8" in the event. The copy has no parent, so it stands at the top of the scene and not
// under the manager.
TEST_F(RirodLevelManagerTest, CreationCopiesTheCurrentLevelAndFillsThePanels) {
    Play(7);
    ASSERT_TRUE(manager->currentLevel);
    EXPECT_EQ(manager->currentLevel->sceneObject()->name(), "Level7");
    EXPECT_EQ(manager->currentLevel->transform().parent(), nullptr);
    EXPECT_EQ(nw::Objects::Find("AuthoredLevel"), nullptr);  // levels authored under the manager go
    EXPECT_EQ(nw::Objects::Find("/StartPanel/Name")->GetComponent<nw::Text>()->text(), "L7");
    EXPECT_EQ(nw::Objects::Find("/FinishedPanel/Name")->GetComponent<nw::Text>()->text(), "L7");
    EXPECT_EQ(Gameconstent::currentLevelNo, 7);
    EXPECT_TRUE(Has(analytics, "Level 8 Started"));
    EXPECT_FLOAT_EQ(nw::Time::timeScale(), 1.0f);
}

// Starting a level writes nothing, so the store stays empty until LevelFailed saves. The save
// covers all 40 records with two flags each, 80 entries, not just the level that was played.
TEST_F(RirodLevelManagerTest, FreshInstallationKeepsAuthoredFlagsUntilTheFirstSave) {
    Play(0);
    EXPECT_TRUE(Has(analytics, "Level 1 Started"));
    EXPECT_TRUE(catalogue->levels[0].isUnlocked);
    EXPECT_TRUE(catalogue->levels[13].isUnlocked);
    EXPECT_FALSE(catalogue->levels[1].isUnlocked);
    EXPECT_TRUE(prefs.Entries().empty());
    // Failing changes no flag but writes every entry.
    manager->LevelFailed();
    EXPECT_TRUE(Has(analytics, "Level 1 Failed"));
    EXPECT_EQ(prefs.Entries().size(), 80u);
    EXPECT_TRUE(StoredBool("bOOlleVEl0UNLOCkedbOOl"));
    EXPECT_FALSE(StoredBool("bOOlleVEl0COMPLEteDbOOl"));
    EXPECT_FALSE(StoredBool("bOOlleVEl1UNLOCkedbOOl"));
    EXPECT_FALSE(nw::fps::Kit().interaction()->IsPlayerEnabled());
}

TEST_F(RirodLevelManagerTest, FinishingUnlocksTheNextLevelAndSaves) {
    Play(5);
    auto* interaction = nw::fps::Kit().interaction();
    // Enabled first, so that finding the player disabled afterwards can only be the work of
    // FinishLevel.
    interaction->EnablePlayer();
    manager->FinishLevel();
    EXPECT_TRUE(Has(analytics, "Level 6 Finished"));
    EXPECT_FALSE(interaction->IsPlayerEnabled());
    EXPECT_TRUE(catalogue->levels[5].hasCompleted);
    EXPECT_TRUE(catalogue->levels[6].isUnlocked);
    EXPECT_TRUE(StoredBool("bOOlleVEl5COMPLEteDbOOl"));
    EXPECT_TRUE(StoredBool("bOOlleVEl6UNLOCkedbOOl"));
    EXPECT_FALSE(StoredBool("bOOlleVEl7UNLOCkedbOOl"));
}

TEST_F(RirodLevelManagerTest, FinishingAGroupsLastLevelUnlocksTheNextGroupsFirst) {
    Play(12);
    // This record is authored as unlocked, so without clearing it the check below would pass even
    // if FinishLevel did nothing.
    catalogue->levels[13].isUnlocked = false;
    manager->FinishLevel();
    EXPECT_TRUE(catalogue->levels[13].isUnlocked);
    // The last record: completed, nothing further to unlock.
    Play(39);
    manager->FinishLevel();
    EXPECT_TRUE(catalogue->levels[39].hasCompleted);
    EXPECT_TRUE(StoredBool("bOOlleVEl39COMPLEteDbOOl"));
}

// Finishing a level unlocks the one after it, across every group boundary (13 to 14, 26 to 27)
// and inside the groups, and the unlock is saved. Player's level numbers.
TEST_F(RirodLevelManagerTest, FinishingEachGroupsEdgesAndMiddleUnlocksTheNextLevel) {
    // Number n is index n - 1, and the record it unlocks is index n: finishing 13 plays index 12
    // and unlocks index 13. Number 40 is left out because no record follows index 39.
    for (int finished : {1, 7, 12, 13, 14, 20, 25, 26, 27, 33, 39}) {
        SCOPED_TRACE("finished level " + std::to_string(finished));
        Play(finished - 1);
        // Cleared after Play, since creating the manager reads stored flags over the catalogue and
        // an earlier round may have saved this one as unlocked.
        catalogue->levels[finished].isUnlocked = false;
        manager->FinishLevel();
        EXPECT_TRUE(catalogue->levels[finished - 1].hasCompleted);
        EXPECT_TRUE(catalogue->levels[finished].isUnlocked);
        EXPECT_TRUE(StoredBool("bOOlleVEl" + std::to_string(finished) + "UNLOCkedbOOl"));
        EXPECT_TRUE(StoredBool("bOOlleVEl" + std::to_string(finished - 1) + "COMPLEteDbOOl"));
    }
}

// Entries are written before Play because they are read when the manager is created. A stored 0
// locks record 0 although it is authored open, so a stored false counts and differs from having no
// entry.
TEST_F(RirodLevelManagerTest, StoredFlagsReplaceAuthoredOnes) {
    prefs.SetInt("bOOlleVEl0UNLOCkedbOOl", 0);
    prefs.SetInt("bOOlleVEl3UNLOCkedbOOl", 1);
    prefs.SetInt("bOOlleVEl3COMPLEteDbOOl", 1);
    Play(3);
    EXPECT_FALSE(catalogue->levels[0].isUnlocked);
    EXPECT_TRUE(catalogue->levels[3].isUnlocked);
    EXPECT_TRUE(catalogue->levels[3].hasCompleted);
    EXPECT_TRUE(catalogue->levels[13].isUnlocked);  // no entry: the authored flag
}

// Finishing through the level itself reaches both listener lists. Each listener appends to the
// same vector, so its contents give the order of the calls.
TEST_F(RirodLevelManagerTest, LevelsOwnListsRunBeforeTheManagers) {
    Play(2);
    std::vector<std::string> order;
    manager->currentLevel->onLevelFinished.AddListener([&] { order.push_back("level"); });
    manager->onLevelFinished.AddListener([&] { order.push_back("manager"); });
    manager->currentLevel->FinishLevel();
    EXPECT_EQ(order, (std::vector<std::string>{"level", "manager"}));
}

TEST_F(RirodLevelManagerTest, LoadNextLevelAtTheGroupEndsReturnsToTheMenu) {
    // At a group's last level the index stays put and scene 0 is asked for: 12 stays 12. Elsewhere
    // the index moves on by one and scene 1 is loaded: 7 becomes 8. The expected level number is
    // the played index plus 1 in every row, whatever number the previous row left behind.
    struct Case { int index; int scene; int nextIndex; int levelNo; } cases[] = {
        {12, 0, 12, 13}, {25, 0, 25, 26}, {39, 0, 39, 40}, {7, 1, 8, 8}, {0, 1, 1, 1}};
    for (auto c : cases) {
        Play(c.index);
        manager->LoadNextLevel();
        auto* scenes = RirodSceneManager::Instance();
        EXPECT_EQ(scenes->sceneToLoad, c.scene) << c.index;
        EXPECT_FALSE(scenes->isFakeLoading);
        EXPECT_EQ(catalogue->CurrentLevelIndex(), c.nextIndex) << c.index;
        EXPECT_EQ(Gameconstent::currentLevelNo, c.levelNo) << c.index;
        EXPECT_EQ(prefs.Entries().size(), 80u);
        engine->Step(3);  // the loading screen's content runs the load
        EXPECT_EQ(nw::SceneManagement::GetActiveScene().buildIndex, c.scene) << c.index;
        if (c.scene == 1) {
            // The old manager went away with its scene, so the one that copied the next level has
            // to be looked up.
            auto* next = nw::Objects::FindObjectOfType<RirodLevelManager>();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->currentLevel->sceneObject()->name(), "Level" + std::to_string(c.nextIndex));
        }
    }
}

// The index is left alone, so the reloaded scene copies record 4 again; only the manager is a new
// object.
TEST_F(RirodLevelManagerTest, RestartReloadsTheSameLevel) {
    Play(4);
    // By id: the new manager may be allocated where the old one was.
    const nw::ObjectId before = manager->Id();
    manager->RestartLevel();
    EXPECT_TRUE(Has(analytics, "Level 5 Restarted"));
    engine->Step(3);
    auto* again = nw::Objects::FindObjectOfType<RirodLevelManager>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Id(), before);
    EXPECT_EQ(again->currentLevel->sceneObject()->name(), "Level4");
}

TEST_F(RirodLevelManagerTest, UnloadingTheSceneSavesAndScoresStayInMemory) {
    Play(1);
    manager->SetStar(3);
    EXPECT_EQ(catalogue->levels[1].Score(), 3);
    // Neither finished nor failed: leaving the scene is enough to write all 80 entries. The star
    // count is in none of them, as no entry name contains "Score".
    Load(0);
    EXPECT_EQ(prefs.Entries().size(), 80u);
    for (auto& [name, value] : prefs.Entries()) EXPECT_EQ(name.find("Score"), std::string::npos);
}

TEST_F(RirodLevelManagerTest, CurrentLevelNumberIsOnlyFilledWhileZero) {
    // Set after SetUp's reset and before Play, so the manager finds a non-zero number and keeps
    // it, although the level played is index 2.
    Gameconstent::currentLevelNo = 13;
    Play(2);
    EXPECT_EQ(Gameconstent::currentLevelNo, 13);
}

}  // namespace
