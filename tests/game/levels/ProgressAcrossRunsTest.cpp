// Saved progress outlives the program: one run of the game finishes level 6 (index 5), the next
// run, on the same preference file, finds level 7 (index 6) unlocked.
#include "tests/engine/TestContent.h"
#include "RunGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Plays two headless runs of the game as scripts that share one preference file, and passes when
// both exit with 0. The first script finishes a level and the second reads back what was saved, so
// their order is fixed.
TEST(ProgressAcrossRunsTest, FinishedLevelUnlocksTheNextOneInTheNextRun) {
    nw::test::TestContent temp;  // a scratch folder for the scripts and the preference file
    std::string prefs = (temp.dir() / "prefs.db").string();
    // Keys in the preference file use the zero-based index, while the analytics line counts from
    // one: finishing index 5 reports level 6 and unlocks key 6.
    temp.Write("first.nwc",
               "scene Gameplay\n"
               "call /LevelManager RirodLevelManager.SetCurrentLevelIndex 5\n"
               "call /LevelManager RirodLevelManager.FinishLevel\n"
               "expect-analytics \"Level 6 Finished\"\n"
               "expect-pref bOOlleVEl6UNLOCkedbOOl 1\n"
               "frames 2\n");
    // Index 7 serves as the counter-check: only index 6 was unlocked, so its start panel must
    // still show the lock.
    temp.Write("second.nwc",
               "expect-pref bOOlleVEl5COMPLEteDbOOl 1\n"
               "expect-pref bOOlleVEl6UNLOCkedbOOl 1\n"
               "scene Gameplay\n"
               "call /LevelManager RirodLevelManager.SetCurrentLevelIndex 6\n"
               "call /LevelManager RirodLevelManager.RestartLevel\n"
               "frames 6\n"
               "expect-active /Level07 true\n"
               "expect-active /HUD/LevelStartPanel/Locked false\n"
               "call /LevelManager RirodLevelManager.SetCurrentLevelIndex 7\n"
               "call /LevelManager RirodLevelManager.RestartLevel\n"
               "frames 6\n"
               "expect-active /Level08 true\n"
               "expect-active /HUD/LevelStartPanel/Locked true\n");
    std::vector<std::string> common{"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", prefs, "--script"};
    // Copies the shared arguments and adds the script path last, as the value of "--script".
    auto with = [&](const std::string& script) {
        auto args = common;
        args.push_back((temp.dir() / script).string());
        return args;
    };
    // An assertion, since the second run means nothing without the progress saved here.
    ASSERT_EQ(nw::test::RunGame(with("first.nwc")), 0);
    EXPECT_EQ(nw::test::RunGame(with("second.nwc")), 0);
}

}  // namespace
