/*
 * Runs `ads` and `expect-ad` lines through a console bound to the test engine and checks the
 * return code, the text written to the output or error stream, and the state of the simulated
 * networks. `ads` lines change or print one network's settings, while `expect-ad` lines compare a
 * count with what that network has recorded. A line that can't be read and an expectation that
 * isn't met give different codes.
 */
#include "AdsTestFixture.h"
#include "engine/console/Console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using ::testing::HasSubstr;

// The ad commands as a script line runs them: through the console's table.
class AdsConsoleTest : public nw::test::AdsTest {
protected:
    AdsConsoleTest() : console(*engine, out, err) {}
    // Both streams are emptied first, so a check after Run sees the text of that one line and
    // nothing from earlier commands.
    int Run(const std::string& line) {
        out.str("");
        err.str("");
        return console.RunLine(line);
    }
    // The console is constructed with these two streams, and members are initialised in
    // declaration order, so they must stay above it.
    std::ostringstream out, err;
    nw::Console console;
};

TEST_F(AdsConsoleTest, SettingsChangeTheSimulatedNetwork) {
    EXPECT_EQ(Run("ads mobile fill 0.25"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(Run("ads mobile delay 5"), nw::kConsoleOk);
    EXPECT_EQ(Run("ads service close 10"), nw::kConsoleOk);
    EXPECT_EQ(Run("ads mediation fail Request Error: No ad"), nw::kConsoleOk);
    EXPECT_EQ(Run("ads mobile reward off"), nw::kConsoleOk);
    EXPECT_FLOAT_EQ(mobile().settings().fillRate, 0.25f);
    EXPECT_EQ(mobile().settings().loadDelayFrames, 5);
    EXPECT_EQ(service().settings().showFrames, 10);
    EXPECT_EQ(mediation().settings().failureMessage, "Request Error: No ad");
    EXPECT_FALSE(mobile().settings().grantReward);
    EXPECT_EQ(Run("ads mobile"), nw::kConsoleOk);
    // The close and fail values are still the mobile network's own, 120 and "No fill": the 10 went
    // to the service and the message to mediation, so settings are kept per network.
    EXPECT_EQ(out.str(), "mobile: fill 0.25 delay 5 close 120 reward off fail \"No fill\"\n");
}

TEST_F(AdsConsoleTest, BadCommandsSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"ads phone fill 1", "unknown ad network \"phone\" (expected mobile, service or mediation)"},
        {"ads mobile fill 2", "the fill rate must be from 0 to 1, found \"2\""},
        {"ads mobile fill nan", "the fill rate must be a number, found \"nan\""},
        {"ads mobile delay -1", "the load delay in frames must be a whole number from 0 to 1000000, found \"-1\""},
        {"ads mobile delay 3x", "the load delay in frames must be a whole number from 0 to 1000000, found \"3x\""},
        {"ads mobile close 99999999999", "the frames an ad stays up must be a whole number from 0 to 1000000"},
        {"ads mobile reward maybe", "reward: expected on or off, found \"maybe\""},
        {"ads mobile colour red", "ads mobile: unknown setting \"colour\" (fill, delay, close, fail, reward, log)"},
        {"ads mobile fill", "missing a value after \"fill\""},
        {"ads mobile fill 1 2", "unexpected \"2\" at the end of the line"},
        {"expect-ad mobile shown banner", "missing a COUNT"},
        {"expect-ad mobile shown banner many", "the COUNT must be a whole number from 0 to 1000000, found \"many\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), nw::kConsoleBadInput) << c.line;
        EXPECT_THAT(err.str(), HasSubstr(c.error)) << c.line;
    }
    // A rejected line leaves the setting alone: `fill 2` above has not replaced the rate of 1.
    EXPECT_FLOAT_EQ(mobile().settings().fillRate, 1.0f);
}

TEST_F(AdsConsoleTest, ExpectAdCountsAskedAndShown) {
    AddPlugin();
    AddDriver();
    // By 3.5 s the driver's timers at 2 s and 3 s have run and those at 4 s and 6 s have not, so
    // mediation has two loads: the rewarded video from creation and the rectangle banner.
    Seconds(3.5);
    EXPECT_EQ(Run("expect-ad mobile asked interstitial 3"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(Run("expect-ad mobile shown banner 1"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(Run("expect-ad service asked Interstitial_Android 1"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(Run("expect-ad mediation asked * 2"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(Run("expect-ad mobile shown interstitial 1"), nw::kConsoleExpectFailed);
    EXPECT_THAT(err.str(), HasSubstr("expect-ad mobile shown interstitial: expected 1, found 0"));
    EXPECT_EQ(Run("ads mediation log"), nw::kConsoleOk);
    EXPECT_THAT(out.str(), HasSubstr("load banner rectangle bottom"));
}

}  // namespace
