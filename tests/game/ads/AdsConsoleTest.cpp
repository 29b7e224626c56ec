#include "AdsTestFixture.h"
#include "engine/ads/AdsConsole.h"

#include <gtest/gtest.h>

namespace {

class AdsConsoleTest : public nw::test::AdsTest {
protected:
    bool Run(const std::string& line, std::string* error = nullptr, std::string* output = nullptr) {
        bool expectFailed = false;
        return Run(line, error, output, &expectFailed);
    }
    bool Run(const std::string& line, std::string* error, std::string* output, bool* expectFailed) {
        std::vector<std::string> words;
        std::string w;
        for (char c : line + " ") {
            if (c == ' ') {
                if (!w.empty()) words.push_back(w);
                w.clear();
            } else {
                w += c;
            }
        }
        std::string e;
        return nw::ads::HandleAdsCommand(words, error ? error : &e, output, expectFailed);
    }
};

TEST_F(AdsConsoleTest, SettingsChangeTheSimulatedNetwork) {
    EXPECT_TRUE(Run("ads mobile fill 0.25"));
    EXPECT_TRUE(Run("ads mobile delay 5"));
    EXPECT_TRUE(Run("ads service close 10"));
    EXPECT_TRUE(Run("ads mediation fail Request Error: No ad"));
    EXPECT_TRUE(Run("ads mobile reward off"));
    EXPECT_FLOAT_EQ(mobile().settings().fillRate, 0.25f);
    EXPECT_EQ(mobile().settings().loadDelayFrames, 5);
    EXPECT_EQ(service().settings().showFrames, 10);
    EXPECT_EQ(mediation().settings().failureMessage, "Request Error: No ad");
    EXPECT_FALSE(mobile().settings().grantReward);
    std::string out;
    EXPECT_TRUE(Run("ads mobile", nullptr, &out));
    EXPECT_EQ(out, "mobile: fill 0.25 delay 5 close 120 reward off fail \"No fill\"");
}

TEST_F(AdsConsoleTest, BadCommandsSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"ads phone fill 1", "unknown ad network \"phone\" (expected mobile, service or mediation)"},
        {"ads mobile fill 2", "ads mobile fill: expected a number from 0 to 1, found \"2\""},
        {"ads mobile fill nan", "ads mobile fill: expected a number from 0 to 1, found \"nan\""},
        {"ads mobile delay -1", "ads mobile delay: expected a whole number of frames from 0 to 1000000, found \"-1\""},
        {"ads mobile delay 3x", "ads mobile delay: expected a whole number of frames from 0 to 1000000, found \"3x\""},
        {"ads mobile reward maybe", "ads mobile reward: expected on or off, found \"maybe\""},
        {"ads mobile colour red", "ads mobile: unknown setting \"colour\" (fill, delay, close, fail, reward, log)"},
        {"ads mobile fill", "ads mobile: expected one value after \"fill\""},
        {"expect-ad mobile shown banner", "usage: expect-ad NETWORK asked|shown|OP KIND COUNT"},
        {"expect-ad mobile shown banner many", "expect-ad: COUNT must be a whole number, found \"many\""},
    };
    for (const Case& c : cases) {
        std::string error;
        bool expectFailed = true;
        EXPECT_FALSE(Run(c.line, &error, nullptr, &expectFailed)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
        EXPECT_FALSE(expectFailed) << c.line;
    }
    EXPECT_FLOAT_EQ(mobile().settings().fillRate, 1.0f);
}

TEST_F(AdsConsoleTest, ExpectAdCountsAskedAndShown) {
    AddPlugin();
    AddDriver();
    Seconds(3.5);
    EXPECT_TRUE(Run("expect-ad mobile asked interstitial 3"));
    EXPECT_TRUE(Run("expect-ad mobile shown banner 1"));
    EXPECT_TRUE(Run("expect-ad service asked Interstitial_Android 1"));
    EXPECT_TRUE(Run("expect-ad mediation asked * 2"));
    std::string error;
    bool expectFailed = false;
    EXPECT_FALSE(Run("expect-ad mobile shown interstitial 1", &error, nullptr, &expectFailed));
    EXPECT_TRUE(expectFailed);
    EXPECT_EQ(error, "expect-ad mobile shown interstitial: expected 1, found 0");
    std::string log;
    EXPECT_TRUE(Run("ads mediation log", nullptr, &log));
    EXPECT_NE(log.find("load banner rectangle bottom"), std::string::npos) << log;
}

}  // namespace
