/*
 * Checks the ad wrapper against the simulated mobile network, mostly by comparing its log lines
 * and the network's ledger of operations after stepping the engine. Loads are answered as frames
 * run, so a test asks for an ad, steps, and then looks at availability, events or counts. The
 * wrapper keeps ads by unit id: it reuses one that is loaded, replaces one that was shown, and
 * keeps a banner view until it is destroyed. Consent is static state in the settings class, which
 * the fixture sets to false before and after each test.
 */
#include "AdsTestFixture.h"
#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"
#include "nw/Objects.h"

#include <gtest/gtest.h>

namespace {

using MS = MediationSettings;

class AdsPluginTest : public nw::test::AdsTest {};

TEST_F(AdsPluginTest, InterstitialLoadedIsNotLoadedAgainAndReloadsAfterClose) {
    AdsPlugin* p = AddPlugin();
    const std::string unit = MS::Interstial_ad1;
    p->LoadInterstitialAd(unit);
    EXPECT_EQ(Pellora(), (std::vector<std::string>{"Pellora: LoadInterstitialAd(): with AdUnit: " + unit,
                                                   "Pellora: CreateInterstitialAd() with adUnit: " + unit}));
    // No frame has run since the request, so the ad can't be there yet; the 60 frames below let
    // the network answer.
    EXPECT_FALSE(p->IsInterstialAvailable(unit));
    Seconds(1);
    ASSERT_TRUE(p->IsInterstialAvailable(unit));
    EXPECT_EQ(CountLine("Pellora: HandleInterstitialLoaded event received"), 1);

    // Still loaded: only the log line with True.
    lines.clear();
    p->LoadInterstitialAd(unit);
    EXPECT_EQ(Pellora(), std::vector<std::string>{"Pellora: LoadInterstitialAd(): isLoaded True"});
    EXPECT_EQ(mobile().ledger().Count("create", unit), 1);

    // Shown, closed, then a fresh ad for the same unit.
    lines.clear();
    p->showInterstitialAd(unit, false);
    EXPECT_EQ(p->_tempInterId, unit);
    EXPECT_EQ(mobile().ledger().Count("shown", unit), 1);
    EXPECT_FALSE(p->IsInterstialAvailable(unit));
    // This is 150 frames: the ad stays up for 120, which leaves 30 for the replacement to load. In
    // the expected log the reload's lines come before the closed line, and that order is part of
    // the check.
    Seconds(2.5);
    EXPECT_EQ(Pellora(), (std::vector<std::string>{"Pellora: HandleInterstitialOpened event received",
                                                   "Pellora: LoadInterstitialAd(): isLoaded False",
                                                   "Pellora: LoadInterstitialAd(): with AdUnit: " + unit,
                                                   "Pellora: CreateInterstitialAd() with adUnit: " + unit,
                                                   "Pellora: HandleInterstitialClosed event received",
                                                   "Pellora: HandleInterstitialLoaded event received"}));
    EXPECT_EQ(mobile().ledger().Count("create", unit), 2);
    // Two creates and one destroy leave a single live ad for the unit: the one that was shown has
    // been released.
    EXPECT_EQ(mobile().ledger().Count("destroy", unit), 1);
    EXPECT_TRUE(p->IsInterstialAvailable(unit));
}

TEST_F(AdsPluginTest, NotReadyAndUnknownUnitsShowNothing) {
    networks->mobile().settings().fillRate = 0;
    networks->mobile().settings().failureMessage = "Request Error: No ad to show.";
    AdsPlugin* p = AddPlugin();
    p->showInterstitialAd("no-such-unit", false);
    p->ShowRewardedVideo("no-such-unit");
    // A unit that was never requested is passed over without a log line, unlike the units below,
    // whose failed loads lead to a "not ready yet" message.
    EXPECT_TRUE(Pellora().empty());

    p->LoadInterstitialAd(MS::Interstial_ad2);
    p->LoadRewardedAd(MS::rewardedAdUnitId2);
    Seconds(1);
    EXPECT_EQ(CountLine("Pellora: HandleInterstitialFailedToLoad event received with message: Request Error: No ad to show."), 1);
    EXPECT_EQ(CountLine("Pellora: HandleRewardedAdFailedToLoad event received with message: Request Error: No ad to show."), 1);
    p->showInterstitialAd(MS::Interstial_ad2, true);
    p->ShowRewardedVideo(MS::rewardedAdUnitId2);
    EXPECT_EQ(CountLine("Pellora: Interstitial video ad is not ready yet"), 1);
    EXPECT_EQ(CountLine("Pellora: Reward video ad is not ready yet"), 1);
    // Neither call reaches the network when the ad isn't ready, and the remembered interstitial id
    // stays empty too.
    EXPECT_EQ(mobile().ledger().Count("show"), 0);
    EXPECT_TRUE(p->_tempInterId.empty());
}

// `earned` decides whether the simulated ad grants its reward, and `callbacks` is how often the
// completion listener must then have run.
struct RewardCase {
    bool earned;
    int callbacks;
};

class AdsPluginReward : public AdsPluginTest, public ::testing::WithParamInterface<RewardCase> {};

// The listener hears of a reward when the ad closes, and only when the reward event came first.
TEST_P(AdsPluginReward, HandOverOnlyAfterEarnedReward) {
    mobile().settings().grantReward = GetParam().earned;
    AdsPlugin* p = AddPlugin();
    int callbacks = 0;
    bool flagAtCallback = false;
    // Copies the completion flag at the moment of the call, because the wrapper has cleared it
    // again by the time the test looks after the close.
    p->onCompleteRewardedVideo = [&] {
        ++callbacks;
        flagAtCallback = p->_IsRewardedComplete;
    };
    const std::string unit = MS::rewardedAdUnitId1;
    p->LoadRewardedAd(unit);
    Seconds(1);
    ASSERT_TRUE(p->IsRewardedAdAvailable(unit));
    lines.clear();
    p->ShowRewardedVideo(unit);
    EXPECT_EQ(p->_tempRewardedId, unit);
    engine->Step(119);  // the reward comes one frame before the close
    EXPECT_EQ(callbacks, 0) << "no hand-over before the ad closes";
    EXPECT_EQ(p->_IsRewardedComplete, GetParam().earned);
    // The first of these 60 frames closes the ad; the rest give the replacement time to load.
    Seconds(1);
    EXPECT_EQ(callbacks, GetParam().callbacks);
    if (GetParam().earned) {
        EXPECT_TRUE(flagAtCallback);
    }
    EXPECT_FALSE(p->_IsRewardedComplete);
    std::vector<std::string> expected{"Pellora: HandleRewardedAdOpening event received"};
    if (GetParam().earned) expected.push_back("Pellora: HandleRewardedAdRewarded event received for 10 coins");
    // Here the closed line comes before the reload's lines, the reverse of the interstitial.
    expected.insert(expected.end(), {"Pellora: HandleRewardedAdClosed event received",
                                     "Pellora: LoadRewardedAd(): isLoaded False",
                                     "Pellora: LoadRewardedAd(): with AdUnit: " + unit,
                                     "Pellora: HandleRewardedAdLoaded event received"});
    EXPECT_EQ(Pellora(), expected);
    EXPECT_EQ(mobile().ledger().Count("create", unit), 2);
    EXPECT_TRUE(p->IsRewardedAdAvailable(unit));
}

INSTANTIATE_TEST_SUITE_P(Rewards, AdsPluginReward, ::testing::Values(RewardCase{true, 1}, RewardCase{false, 0}));

TEST_F(AdsPluginTest, OneBannerViewPerUnitEvenAfterAFailedLoad) {
    mobile().settings().fillRate = 0;
    AdsPlugin* p = AddPlugin();
    p->requestBannerAd();
    p->requestBannerAd(MS::smartBannerAdUnitId, nw::ads::AdSize::Banner(), nw::ads::AdPosition::Bottom);
    Seconds(1);
    // Two requests but one failure message: the second request found the view of the first and
    // started no load.
    EXPECT_EQ(CountLine("Pellora: HandleFailedToReceiveAd event received with message: No fill"), 1);
    mobile().settings().fillRate = 1;
    // Even with ads now available the view from the failed load is kept, so the unit stays at one
    // create and one load.
    p->requestBannerAd();
    Seconds(1);
    EXPECT_EQ(mobile().ledger().Count("create", MS::smartBannerAdUnitId), 1);
    EXPECT_EQ(mobile().ledger().Count("load", MS::smartBannerAdUnitId), 1);

    // Simple and adaptive share one unit: whichever comes second loads nothing new.
    p->RequestAdaptiveBanner(MS::adaptiveBannerAdUnit, nw::ads::AdPosition::Top);
    p->requestBannerAd(MS::simpleBannerAdUnitId, nw::ads::AdSize::Banner(), nw::ads::AdPosition::Top);
    Seconds(1);
    EXPECT_EQ(mobile().ledger().Count("create", MS::simpleBannerAdUnitId), 1);
    auto created = mobile().ledger().Find("create", MS::simpleBannerAdUnitId);
    // Both requests asked for the top position, so it is the word `adaptive` that shows which of
    // them made the view.
    EXPECT_EQ(created.at(0).detail, "adaptive -1x0 at 0");
    EXPECT_EQ(CountLine("Pellora: HandleAdLoaded event received"), 1);

    // Show, hide and destroy act on the unit's view; a destroyed unit can be requested again.
    p->showBannerAd(MS::simpleBannerAdUnitId);
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{MS::simpleBannerAdUnitId});
    // Despite the method's name it hides the view of whichever unit is passed, here a simple
    // banner.
    p->hideMediumRectBanner(MS::simpleBannerAdUnitId);
    EXPECT_TRUE(mobile().VisibleBanners().empty());
    EXPECT_EQ(CountLine("Pellora: hideBanner called"), 1);
    p->destroyBannerAd(MS::simpleBannerAdUnitId);
    p->LoadRectBanner(MS::simpleBannerAdUnitId, nw::ads::AdPosition::BottomRight);
    EXPECT_EQ(mobile().ledger().Count("create", MS::simpleBannerAdUnitId), 2);
}

TEST_F(AdsPluginTest, NonPersonalisedUnlessConsentGiven) {
    AdsPlugin* p = AddPlugin();
    p->LoadInterstitialAd(MS::Interstial_ad1);
    p->requestRectangleAd(nw::ads::AdPosition::BottomRight);
    p->LoadRewardedAd(MS::rewardedAdUnitId1);
    for (const auto& e : mobile().ledger().Find("load"))
        EXPECT_EQ(e.detail, "devices=SIMULATOR, keywords=game npa=1") << e.unit;

    p->initiliazePlugin(true);
    EXPECT_TRUE(MS::userConsent);
    EXPECT_TRUE(mobile().pauseOnBackground());
    EXPECT_EQ(mobile().ledger().Count("init"), 1);
    EXPECT_EQ(CountLine("Pellora: initiliazePlugin with consent: True"), 1);
    p->LoadInterstitialAd(MS::Interstial_ad3);
    // This unit has not been requested before in the test, so its first load entry is the one made
    // after consent was given.
    EXPECT_EQ(mobile().ledger().Find("load", MS::Interstial_ad3).at(0).detail, "devices=SIMULATOR, keywords=game npa=0");

    p->initiliazePlugin(false);
    EXPECT_EQ(CountLine("Pellora: initiliazePlugin with consent: False"), 1);
    EXPECT_EQ(p->CreateAdRequest().Extra("npa"), "1");
}

TEST_F(AdsPluginTest, SecondWrapperInALaterSceneDestroysItself) {
    LoadScene(0);
    Seconds(0.1);
    AdsPlugin* first = AdsPlugin::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject()->scene()->name(), "DontDestroyOnLoad");
    // The loads must finish before the scene changes: a second driver replaces ads that are still
    // loading, and the create count below would then be 6 instead of 3.
    Seconds(1);
    ASSERT_TRUE(first->IsInterstialAvailable(MS::Interstial_ad1));

    LoadScene(1);
    // Six frames give the second scene's wrapper time to go, so the search below finds the
    // surviving one alone.
    Seconds(0.1);
    auto wrappers = nw::Objects::FindObjectsOfType<AdsPlugin>();
    ASSERT_EQ(wrappers.size(), 1u);
    EXPECT_EQ(wrappers[0], first);
    EXPECT_EQ(AdsPlugin::Instance(), first);
    // The second scene's driver found everything loaded already.
    EXPECT_EQ(mobile().ledger().Count("create", "interstitial"), 3);
    first->showInterstitialAd(MS::Interstial_ad1, false);
    Seconds(2.5);
    EXPECT_EQ(CountLine("Pellora: HandleInterstitialClosed event received"), 1);
    EXPECT_TRUE(first->IsInterstialAvailable(MS::Interstial_ad1));
}

TEST_F(AdsPluginTest, InstanceFindsAWrapperOrNone) {
    EXPECT_EQ(AdsPlugin::Instance(), nullptr);
    AdsPlugin* p = AddPlugin();
    EXPECT_EQ(AdsPlugin::Instance(), p);
    // Not registered (as for a wrapper that came with no creation hook): found and kept alive.
    AdsPlugin::_instance.Reset();
    EXPECT_EQ(AdsPlugin::Instance(), p);
    EXPECT_EQ(p->sceneObject()->scene()->name(), "DontDestroyOnLoad");
}

}  // namespace
