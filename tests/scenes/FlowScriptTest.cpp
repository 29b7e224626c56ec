// The shipped walk-through script: splash, menu, a level finished, the next one, saved progress.
#include "../levels/RunGame.h"

#include <gtest/gtest.h>

namespace {

TEST(FlowScriptTest, ShippedFlowRunsClean) {
    std::string script = std::string(NIGHTWARD_CONTENT_DIR) + "/scripts/flow.nwc";
    EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:", "--script", script}),
              0);
}

}  // namespace
