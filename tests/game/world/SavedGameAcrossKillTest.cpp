// A saved game outlives a killed game: one run plays a level, changes one thing of every saveable
// kind, saves and is killed (SIGKILL); the next run presses Continue on the menu and finds each
// thing as it was saved. A saved game cut off mid-save is there whole or not at all, and a damaged
// record is refused with one line while the level starts fresh.
#include "engine/kits/fps/SavedGame.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/TestContent.h"
#include "tests/game/levels/RunGame.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLevel = "/Level05";

// One saveable kind: what the first run does to it, and what the continued level shows.
struct SaveableKind {
    const char* kind;
    std::string change;
    std::string expectAfter;
};

std::vector<SaveableKind> Kinds() {
    const std::string l = kLevel;
    return {
        {"door opened", "call " + l + "/Props/VestryDoor Door.Open", "expect " + l + "/Props/VestryDoor Door.isClosed false"},
        {"door used", "call " + l + "/Props/ChoirRoomDoor Interactable.Interact",
         "expect " + l + "/Props/ChoirRoomDoor Interactable.uses 1\nexpect " + l + "/Props/ChoirRoomDoor Door.isClosed false"},
        {"fuse fitted", "call " + l + "/Puzzles/FuseBox FuseBox.placeBattery",
         "expect " + l + "/Puzzles/FuseBox FuseBox.hasFuse true\nexpect-active " + l + "/Puzzles/FuseBox/Fuse true"},
        {"light on", "active " + l + "/Puzzles/FlickerLamp/Flicker true", "expect-active " + l + "/Puzzles/FlickerLamp/Flicker true"},
        {"candle lit", "call " + l + "/Puzzles/FirePlace FirePlace.FireCandle1",
         "expect " + l + "/Puzzles/FirePlace FirePlace.isCandle1onFire true\nexpect " + l +
             "/Puzzles/FirePlace FirePlace.isCandle2onFire false"},
        {"item collected", "call /_FPSPlayer Inventory.Add \"Fuse\"\nactive " + l + "/Puzzles/Cabinet/Use true",
         "expect /_FPSPlayer Inventory.items [\"Fuse\"]\nexpect-active " + l + "/Puzzles/Cabinet/Use true"},
        {"quest step", "call " + l + "/Puzzles/Quests/Step3 QuestData.UpdateQuest \"Find the fuse in the cabinet\"",
         "expect /HUD/QuestText Text.text \"Find the fuse in the cabinet\""},
        {"keypad code", "set " + l + "/Puzzles/KeyPad KeyPadController.validCode \"9876\"",
         "expect " + l + "/Puzzles/KeyPad KeyPadController.validCode \"9876\"\nexpect " + l +
             "/Puzzles/CodeProjector TextMesh.text \"9876\""},
    };
}

// Whether the store file holds an entry of that name yet (read beside the running game).
bool StoreHas(const std::string& file, const std::string& name) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE name = ?", -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(q) == SQLITE_ROW;
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return found;
}

// Runs the game on a script and kills it (SIGKILL) once the store file holds the entry `name`
// (its frame's transaction is on disk), after waiting `after` more. False when the entry never
// came (the game ended first, or a minute passed).
bool RunUntilStoredThenKill(const std::vector<std::string>& args, const std::string& storeFile, const std::string& name,
                            std::chrono::milliseconds after) {
    std::vector<std::string> copy = args;
    std::string exe = NIGHTWARD_EXE;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    bool stored = false;
    int status = 0;
    for (int i = 0; i < 3000 && !stored; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        stored = StoreHas(storeFile, name);
        if (!stored) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(after);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return stored;
}

class SavedGameAcrossKill : public ::testing::Test {
protected:
    nw::test::TestContent temp;
    std::string prefs = (temp.dir() / "prefs.sqlite3").string();

    std::vector<std::string> Args(const std::string& script) {
        return {"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", prefs, "--script", (temp.dir() / script).string()};
    }
    // The first run: level 5 of the catalogue (index 4) started, then the given lines.
    std::string PlayThen(const std::string& lines) {
        return "prefs delete-all\nscene Gameplay\ncall /LevelManager RirodLevelManager.SetCurrentLevelIndex 4\n"
               "call /LevelManager RirodLevelManager.RestartLevel\nseconds 1\npress /HUD/LevelStartPanel/GoButton\n"
               "key w down\nseconds 0.5\nkey w up\nframes 2\n" +
               lines;
    }
    // The saved game as the store holds it after the kill.
    bool Stored(nw::fps::SavedGame& game, std::string* error) {
        nw::SqlitePreferenceStore store(prefs);
        if (!store.HasKey("fpskit.savegame")) return false;
        return nw::fps::DecodeSavedGame(store.GetString("fpskit.savegame"), game, error);
    }
    std::string Continue() {
        return "scene MainMenu\nframes 2\nexpect-active /MenuCanvas/ModeScreen/ContinueButton true\n"
               "press /MenuCanvas/ModeScreen/ContinueButton\nseconds 4\nexpect-scene Gameplay\nseconds 1\n";
    }
};

TEST_F(SavedGameAcrossKill, ContinueRestoresEverySaveableKind) {
    std::string changes, expectations;
    for (const SaveableKind& k : Kinds()) {
        changes += "echo " + std::string(k.kind) + "\n" + k.change + "\n";
        expectations += "echo " + std::string(k.kind) + "\n" + k.expectAfter + "\n";
    }
    temp.Write("play.nwc", PlayThen(changes + "call /GameSystems LevelSaveState.Save => true\nframes 1000000\n"));
    ASSERT_TRUE(RunUntilStoredThenKill(Args("play.nwc"), prefs, "fpskit.savegame", std::chrono::milliseconds(0)));

    nw::fps::SavedGame game;
    std::string error;
    ASSERT_TRUE(Stored(game, &error)) << error;
    ASSERT_TRUE(game.hasPlayer);
    const nw::Vector3 at = game.playerPosition;
    temp.Write("continue.nwc", Continue() + "expect-log Saved game continued\nexpect-active /HUD/LevelStartPanel false\n" +
                                   expectations + "expect-near /_FPSPlayer " + std::to_string(at.x) + " " +
                                   std::to_string(at.y) + " " + std::to_string(at.z) + " 0.05\n" +
                                   "expect /_FPSPlayer InteractionManager.playerEnabled true\n");
    EXPECT_EQ(nw::test::RunGame(Args("continue.nwc")), 0);
}

TEST_F(SavedGameAcrossKill, AKillWhileSavingLeavesAWholeSavedGame) {
    // Saves every frame, each with another objective, until killed at some point of it: the saved
    // game read afterwards is one of them, whole.
    std::string loop;
    for (int i = 0; i < 40; ++i)
        loop += "call " + std::string(kLevel) + "/Puzzles/Quests/Step3 QuestData.UpdateQuest \"Step " + std::to_string(i) +
                "\"\ncall /GameSystems LevelSaveState.Save\nframes 1\n";
    temp.Write("play.nwc", PlayThen(loop + "frames 1000000\n"));
    for (int wait : {0, 3, 20}) {
        SCOPED_TRACE(wait);
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(prefs + end);
        ASSERT_TRUE(RunUntilStoredThenKill(Args("play.nwc"), prefs, "fpskit.savegame", std::chrono::milliseconds(wait)));
        nw::fps::SavedGame game;
        std::string error;
        ASSERT_TRUE(Stored(game, &error)) << error;  // a save that was there stays whole
        const nw::fps::SaveRecord* level = game.Find("GameSystems");
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->text.find("Step "), std::string::npos);
    }
}

TEST_F(SavedGameAcrossKill, ADamagedLevelRecordIsRefusedWithOneLineAndTheLevelStartsFresh) {
    temp.Write("play.nwc", PlayThen("call " + std::string(kLevel) + "/Props/VestryDoor Door.Open\n"
                                    "call /GameSystems LevelSaveState.Save => true\nframes 2\n"));
    ASSERT_EQ(nw::test::RunGame(Args("play.nwc")), 0);
    nw::fps::SavedGame game;
    std::string error;
    ASSERT_TRUE(Stored(game, &error)) << error;
    for (nw::fps::SaveRecord& r : game.records)
        if (r.name == "GameSystems") r.text += "d 99.1:0 0\n";  // an object this level does not have
    {
        nw::SqlitePreferenceStore store(prefs);
        store.SetString("fpskit.savegame", nw::fps::EncodeSavedGame(game));
    }
    temp.Write("continue.nwc", Continue() +
                                   "expect-log-count 1 is damaged\nexpect-log-line error: saved game in preference "
                                   "\"fpskit.savegame\": the record \"GameSystems\" is damaged: line " +
                                   std::to_string(std::count(game.Find("GameSystems")->text.begin(),
                                                             game.Find("GameSystems")->text.end(), '\n')) +
                                   ": no such object in this level; nothing was loaded\n"
                                   "expect-no-log Saved game continued\n"
                                   "expect " + std::string(kLevel) + "/Props/VestryDoor Door.isClosed true\n");
    EXPECT_EQ(nw::test::RunGame(Args("continue.nwc")), 0);
}

}  // namespace
