/*
 * Runs a level from start to end while keeping the progress flags in the catalogue and the
 * preference store together. Awake reads the stored flags before the base class builds the level,
 * and the steps that end a level write the records back. Restart and next level hand a target
 * scene to the scene manager; the catalogue index decides which level that scene builds.
 */
#include "levels/RirodLevelManager.h"

#include "levels/Gameconstent.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/Analytics.h"
#include "nw/FirstPersonKit.h"
#include "nw/Log.h"
#include "nw/Time.h"
#include "scenes/RirodSceneManager.h"
#include "scenes/SceneType.h"

#include <fmt/format.h>

using RAZUDIZ::DataManagement::GMPlayerPrefs;
using RAZUDIZ::LevelManagement::LevelData;
using RAZUDIZ::LevelManagement::SceneType;

void RirodLevelManager::Bind(nw::ClassBuilder<RirodLevelManager>& b) {
    b.Method<int>("SetStar", &RirodLevelManager::SetStar)
        .Method("SaveLevelData", &RirodLevelManager::SaveLevelData)
        .Method("LoadLevelData", &RirodLevelManager::LoadLevelData);
}
NW_REGISTER(RirodLevelManager)

namespace {
// The last level of each of the three groups: the menu follows them.
constexpr int kGroupOneLast = 12;
// All three are catalogue indexes counted from 0: the groups are 0 to 12, 13 to 25 and 26 to 39.
constexpr int kGroupTwoLast = 25;
constexpr int kLastLevel = 39;
}  // namespace

// The level selection screen builds its keys here too. Changing the text would leave flags stored
// under the old keys unread.
std::string RirodLevelManager::UnlockedKey(int index) { return fmt::format("leVEl{}UNLOCked", index); }
std::string RirodLevelManager::CompletedKey(int index) { return fmt::format("leVEl{}COMPLEteD", index); }

void RirodLevelManager::Awake() {
    // Must precede the base Awake, which shows the lock state on the panels and may start the
    // level.
    LoadLevelData();
    LevelManager::Awake();
}

void RirodLevelManager::OnDisable() { SaveLevelData(); }

LevelData* RirodLevelManager::CurrentLevelData() { return CurrentRecord(); }

// A stored flag overwrites the one in memory, so changes not yet saved are lost here.
void RirodLevelManager::LoadLevelData() {
    if (!levelsData) return;
    auto& records = levelsData->levels;
    for (size_t i = 0; i < records.size(); ++i) {
        int index = static_cast<int>(i);
        if (GMPlayerPrefs::HasBool(UnlockedKey(index))) records[i].isUnlocked = GMPlayerPrefs::LoadBool(UnlockedKey(index));
        if (GMPlayerPrefs::HasBool(CompletedKey(index)))
            records[i].hasCompleted = GMPlayerPrefs::LoadBool(CompletedKey(index));
    }
}

void RirodLevelManager::SaveLevelData() {
    if (!levelsData) return;
    auto& records = levelsData->levels;
    for (size_t i = 0; i < records.size(); ++i) {
        int index = static_cast<int>(i);
        GMPlayerPrefs::SaveBool(records[i].isUnlocked, UnlockedKey(index));
        GMPlayerPrefs::SaveBool(records[i].hasCompleted, CompletedKey(index));
    }
}

void RirodLevelManager::SendLevelEvent(const char* what) {
    // Players count from 1: index 0 sends "Level 1 Started". Without a catalogue the number is 0.
    int number = levelsData ? levelsData->CurrentLevelIndex() + 1 : 0;
    nw::Analytics::CustomEvent(fmt::format("Level {} {}", number, what));
}

void RirodLevelManager::StartLevel() {
    SendLevelEvent("Started");
    onLevelStart.Invoke();
    if (currentLevel) currentLevel->StartLevel();
    nw::Time::SetTimeScale(1);
}

void RirodLevelManager::FinishLevel() {
    SendLevelEvent("Finished");
    nw::fps::Kit().DisablePlayer();
    // Listeners run before the flags change and see the earlier progress. They must not move the
    // current index, because the lines below use it to choose the records.
    LevelManager::FinishLevel();
    if (LevelData* record = CurrentRecord()) record->hasCompleted = true;
    if (levelsData) {
        // The level after a group's last one is unlocked too.
        size_t next = static_cast<size_t>(levelsData->CurrentLevelIndex() + 1);
        // From index 12, record 13 is unlocked although LoadNextLevel returns to the menu. From
        // the last record, next equals the list size and nothing is written.
        if (next < levelsData->levels.size()) levelsData->levels[next].isUnlocked = true;
    }
    SaveLevelData();
}

void RirodLevelManager::LevelFailed() {
    SendLevelEvent("Failed");
    nw::fps::Kit().DisablePlayer();
    LevelManager::LevelFailed();
    SaveLevelData();
}

void RirodLevelManager::RestartLevel() {
    SendLevelEvent("Restarted");
    nw::fps::Kit().DisablePlayer();
    if (auto* scenes = RirodSceneManager::Instance()) {
        // The target is filled in before the loading screen is requested. The index does not
        // change, so the same level is built again.
        scenes->isFakeLoading = false;
        scenes->sceneToLoad = static_cast<int>(SceneType::Gameplay);
        scenes->ShowLoadingScreen(true);
    }
}

void RirodLevelManager::LoadNextLevel() {
    if (!levelsData) return;
    int i = levelsData->CurrentLevelIndex();
    Gameconstent::currentLevelNo = i + 1;
    int scene = static_cast<int>(SceneType::Gameplay);
    // From 5, the index becomes 6 and the gameplay scene loads. From 12, 25 or 39 the menu loads
    // and the index stays, though currentLevelNo has already moved on to 13, 26 or 40.
    if (i == kGroupOneLast || i == kGroupTwoLast || i + 1 > kLastLevel) scene = static_cast<int>(SceneType::MainMenu);
    else levelsData->SetCurrentLevelIndex(i + 1);
    SaveLevelData();
    if (auto* scenes = RirodSceneManager::Instance()) {
        scenes->sceneToLoad = scene;
        scenes->isFakeLoading = false;
        scenes->ShowLoadingScreen(true);
    }
}

void RirodLevelManager::SetStar(int value) {
    if (LevelData* record = CurrentRecord()) record->SetScore(value);
}
