// The ads test scenes (kept in the tests' own content folder) through the console: the first scene's driver is gone before the
// engine's ad service answers the loads it asked for, and the next scene's driver and the wrapper
// that survived the switch carry on.
#include "tests/engine/TestContent.h"
#include "../levels/RunGame.h"

#include <gtest/gtest.h>

namespace {

TEST(AdsScenesScript, SwitchingScenesBeforeTheAdsAnswer) {
    nw::test::TestContent temp;
    temp.Write("ads.nwc",
               "scene \"Varevuv Ads Test\"\n"
               "frames 5\n"
               "press \"/AdsCanvas/Buttons/Next scene\"\n"
               "frames 3\n"
               "expect-scene \"Varevuv Ads Test 1\"\n"
               "seconds 1\n"
               "expect-ad service loaded placement 3\n"
               // The second driver replaced the interstitials still loading for the first.
               "expect-ad mobile create interstitial 6\n"
               "press \"/AdsCanvas/Buttons/Interstitial (any network)\"\n"
               "seconds 2.5\n"
               "expect-log Pellora: HandleInterstitialClosed event received\n"
               "expect-log Pellora: HandleInterstitialLoaded event received\n");
    EXPECT_EQ(nw::test::RunGame({"--headless", "--content", std::string(NIGHTWARD_TEST_DATA_DIR) + "/../content", "--prefs", ":memory:", "--script",
                                 (temp.dir() / "ads.nwc").string()}),
              0);
}

}  // namespace
