// The shipped walk-through script: splash, menu, a level finished, the next one, saved progress.
#include "tests/engine/TestContent.h"
#include "../levels/RunGame.h"

#include <gtest/gtest.h>

namespace {

TEST(FlowScriptTest, ShippedFlowRunsClean) {
    std::string script = std::string(NIGHTWARD_CONTENT_DIR) + "/scripts/flow.nwc";
    EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:", "--script", script}),
              0);
}

// The objective panel reads the level number the level manager fills in at creation, so it must
// come up after the manager: the first level of a run need not be level 1.
TEST(FlowScriptTest, ObjectiveOfTheFirstLevelPlayedInARun) {
    nw::test::TestContent temp;
    temp.Write("objective.nwc",
               "prefs set bOOlleVEl5UNLOCkedbOOl int 1\n"
               "scene MainMenu\n"
               "frames 2\n"
               "press /MenuCanvas/ModeScreen/BabyButton\n"
               "press /MenuCanvas/ModeScreen/ConfirmButton\n"
               "press /MenuCanvas/BabyLevels/Levels/Level06/Button\n"
               "frames 8\n"
               "expect-scene Gameplay\n"
               "expect /HUD/LevelStartPanel/LevelName Text.text \"Level 6: Laundry\"\n"
               "expect-active /HUD/ObjectivePanel true\n"
               "expect /HUD/ObjectivePanel/Objective Text.text \"Reach the exit of the laundry\"\n");
    EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:", "--script",
                                 (temp.dir() / "objective.nwc").string()}),
              0);
}

}  // namespace
