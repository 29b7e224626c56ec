// The executable's command line: a value that is not a usable frame rate is refused with exit 2
// before anything runs.
#include "tests/game/levels/RunGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandLine, FpsMustBeANumberFromOneToAThousand) {
    struct Case {
        const char* fps;
        int status;
    } cases[] = {{"nan", 2}, {"-nan", 2}, {"NaN", 2}, {"inf", 2}, {"0", 2}, {"1001", 2}, {"1e400", 2},
                 {"1", 0},   {"30", 0},   {"1000", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:", "--fps",
                                     c.fps, "--script", "/dev/null"}),
                  c.status);
    }
}

}  // namespace
