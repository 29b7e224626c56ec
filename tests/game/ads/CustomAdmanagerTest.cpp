/*
 * Checks the scene ad driver, which starts the service and mediation networks when it is created,
 * loads ads at once and by timers, and picks an ad to show by trying its sources in a fixed order.
 * That order is the wrapper's three mobile slots, then the service, then mediation. Other tests
 * follow the timers, the switching between rectangle and smart banner, and the static `instance`
 * when drivers share a scene or scenes change. The tests add the wrapper before the driver, since
 * the driver asks it for mobile ads during its own creation.
 */
#include "AdsTestFixture.h"
#include "ads/CustomAdmanager.h"
#include "ads/MediationSettings.h"
#include "ads/PelloraAdsHelper.h"
#include "ads/ShowRectBanner.h"
#include "ads/interstitialAd_Show.h"
#include "nw/Objects.h"
#include "nw/Scenes.h"
#include "nw/Time.h"

#include <gtest/gtest.h>

namespace {

using MS = MediationSettings;

class CustomAdmanagerTest : public nw::test::AdsTest {
protected:
    // A wrapper and a driver; the slots listed as empty are released once everything has loaded.
    CustomAdmanager* StartWith(bool serviceFills, bool mediationFills) {
        // Fill rates are set before the driver exists because it asks for its first loads while
        // being added. The mobile network keeps filling; its slots are emptied later by destroying
        // single units.
        service().settings().fillRate = serviceFills ? 1.0f : 0.0f;
        mediation().settings().fillRate = mediationFills ? 1.0f : 0.0f;
        plugin = AddPlugin();
        CustomAdmanager* d = AddDriver();
        Seconds(7);  // past the last delayed call and every first load
        return d;
    }
    AdsPlugin* plugin = nullptr;
};

// One case: which of the five sources hold an ad, and where the interstitial must then appear.
// `what` is matched against the ledger and can be a unit id, a placement name or an ad kind.
struct InterstitialRow {
    bool slot1, slot2, slot3, service, mediation;
    const char* network;  // where it is shown; null: nowhere
    const char* what;
};

class CustomAdmanagerInterstitials : public CustomAdmanagerTest,
                                     public ::testing::WithParamInterface<InterstitialRow> {};

TEST_P(CustomAdmanagerInterstitials, FirstAvailableWins) {
    const InterstitialRow& row = GetParam();
    CustomAdmanager* d = StartWith(row.service, row.mediation);
    // No frame runs between the destroy and the show, so an emptied slot can't fill again in
    // between.
    if (!row.slot1) plugin->destroyInterstitialAd(MS::Interstial_ad1);
    if (!row.slot2) plugin->destroyInterstitialAd(MS::Interstial_ad2);
    if (!row.slot3) plugin->destroyInterstitialAd(MS::Interstial_ad3);
    lines.clear();
    d->ShowAvailable_ad();
    // Shows are summed over all three networks, so a search that went on after the first hit would
    // give 2 or more. The service files its ads under `placement` instead of `interstitial`.
    const int shown = mobile().ledger().Count("shown", "interstitial") + service().ledger().Count("shown", "placement") +
                      mediation().ledger().Count("shown", "interstitial");
    if (!row.network) {
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(lines.empty()) << "nothing shown, nothing logged";
        return;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(networks->Find(row.network)->ledger().Count("shown", row.what), 1);
}

// Sources are emptied one at a time from the front, so each row makes the next one the winner. In
// the fourth row the three slots are gone and the service's Interstitial_Android is expected; in
// the last nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomAdmanagerInterstitials,
    ::testing::Values(InterstitialRow{true, true, true, true, true, "mobile", "sim-app-pub-5550001112223334/3000000001"},
                      InterstitialRow{false, true, true, true, true, "mobile", "sim-app-pub-5550001112223334/3000000002"},
                      InterstitialRow{false, false, true, true, true, "mobile", "sim-app-pub-5550001112223334/3000000003"},
                      InterstitialRow{false, false, false, true, true, "service", "Interstitial_Android"},
                      InterstitialRow{false, false, false, false, true, "mediation", "interstitial"},
                      InterstitialRow{false, false, false, false, false, nullptr, nullptr}));

// As for interstitials, with `mediationAsked` added: mediation gets a show request without a check
// for a loaded video, so being asked and showing are counted apart.
struct RewardedRow {
    bool slot1, slot2, slot3, service, mediation;
    const char* network;
    const char* what;
    bool mediationAsked;
};

class CustomAdmanagerRewarded : public CustomAdmanagerTest, public ::testing::WithParamInterface<RewardedRow> {};

TEST_P(CustomAdmanagerRewarded, FirstAvailableWinsAndMediationIsAskedBlind) {
    const RewardedRow& row = GetParam();
    CustomAdmanager* d = StartWith(row.service, row.mediation);
    if (!row.slot1) plugin->destroyRewardedAd(MS::rewardedAdUnitId1);
    if (!row.slot2) plugin->destroyRewardedAd(MS::rewardedAdUnitId2);
    if (!row.slot3) plugin->destroyRewardedAd(MS::rewardedAdUnitId3);
    d->ShowAvailableRewardAds();
    // `show` is the request and `shown` an ad that came up. In the last row mediation has one
    // `show`, no `shown` and one `not-ready`.
    EXPECT_EQ(mediation().ledger().Count("show", "rewarded"), row.mediationAsked ? 1 : 0);
    const int shown = mobile().ledger().Count("shown", "rewarded") + service().ledger().Count("shown", "placement") +
                      mediation().ledger().Count("shown", "rewarded");
    if (!row.network) {
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(mediation().ledger().Count("not-ready", "rewarded"), 1);
        return;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(networks->Find(row.network)->ledger().Count("shown", row.what), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CustomAdmanagerRewarded,
    ::testing::Values(
        RewardedRow{true, true, true, true, true, "mobile", "sim-app-pub-5550001112223334/4000000001", false},
        RewardedRow{false, true, true, true, true, "mobile", "sim-app-pub-5550001112223334/4000000002", false},
        RewardedRow{false, false, true, true, true, "mobile", "sim-app-pub-5550001112223334/4000000003", false},
        RewardedRow{false, false, false, true, true, "service", "Rewarded_Android", false},
        RewardedRow{false, false, false, false, true, "mediation", "rewarded", true},
        RewardedRow{false, false, false, false, false, nullptr, nullptr, true}));

TEST_F(CustomAdmanagerTest, CreationStartsAllNetworksAndLoadsEveryFormatInOrder) {
    AddPlugin();
    CustomAdmanager* d = AddDriver();
    EXPECT_EQ(CustomAdmanager::instance.Get(), d);
    const std::string rect = MS::MediumRectAdUnitId, smart = MS::smartBannerAdUnitId;
    // The engine has not been stepped, so everything checked here happens while the driver is
    // being added.
    std::vector<std::string> loads;
    for (const auto& e : mobile().ledger().Find("load")) loads.push_back(e.unit);
    EXPECT_EQ(loads, (std::vector<std::string>{smart, rect, MS::rewardedAdUnitId1, MS::rewardedAdUnitId2,
                                               MS::rewardedAdUnitId3, MS::Interstial_ad1, MS::Interstial_ad2,
                                               MS::Interstial_ad3}));
    EXPECT_EQ(mobile().ledger().Find("create", rect).at(0).detail, "medium-rectangle 300x250 at 5");
    EXPECT_EQ(mobile().ledger().Find("create", smart).at(0).detail, "smart -1x0 at 0");
    EXPECT_EQ(service().ledger().Find("init").at(0).unit, "1234567");
    EXPECT_EQ(service().ledger().Find("init").at(0).detail, "test");
    EXPECT_EQ(service().listenerCount(), 1u);
    EXPECT_EQ(mediation().ledger().Find("init").at(0).unit, MS::MediationAppId);
    EXPECT_EQ(mediation().ledger().Find("init").at(0).detail, "rewarded-video,interstitial,offerwall,banner");
    // These are pending delayed calls, looked up by method name, so a renamed method needs the
    // same change here.
    for (const char* m : {"LoadMediationBanner", "LoadMediationIntestitial", "LoadMediationRectangleBanner", "ShowSmartBanner"})
        EXPECT_TRUE(d->IsInvoking(m)) << m;
}

// The four delayed calls run at 2, 3, 4 and 6 s, in that order.
TEST_F(CustomAdmanagerTest, DelayedCallsRunByDelay) {
    AddPlugin();
    AddDriver();
    std::vector<std::pair<std::string, float>> calls;
    const std::string smart = MS::smartBannerAdUnitId;
    // Positions up to which each ledger has been read. Only entries added in the current frame are
    // looked at, which is how each one gets the right time.
    size_t mobileSeen = 0, mediationSeen = 0;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        engine->Step();
        const auto& m = mobile().ledger().entries();
        for (; mobileSeen < m.size(); ++mobileSeen)
            if (m[mobileSeen].op == "show" && m[mobileSeen].unit == smart) calls.emplace_back("smart banner", nw::Time::time());
        const auto& md = mediation().ledger().entries();
        for (; mediationSeen < md.size(); ++mediationSeen)
            if (md[mediationSeen].op == "load")
                calls.emplace_back(md[mediationSeen].kind + " " + md[mediationSeen].unit, nw::Time::time());
        // `2.9 * 60` comes to exactly 174 in double arithmetic, so this runs once, after the 175th
        // step at about 2.92 s, between the timers at 2 s and 3 s.
        if (frame == 2.9 * 60) {
            // Both banners requested, the switch to the smart banner not yet made.
            EXPECT_EQ(mobile().ledger().Count("create", "banner"), 2);
            EXPECT_EQ(mobile().ledger().Count("show", smart), 0);
        }
    }
    // The mediation SDK's rewarded video loads by itself at creation; the rest are the timers.
    ASSERT_EQ(calls.size(), 5u);
    // The name is the kind, a space and the unit; the unit is empty for rewarded videos and
    // interstitials, hence the trailing space.
    EXPECT_EQ(calls[0].first, "rewarded ");
    const std::vector<std::pair<std::string, float>> timed(calls.begin() + 1, calls.end());
    const std::vector<std::string> order{"banner rectangle bottom", "smart banner", "banner banner top", "interstitial "};
    const float at[] = {2, 3, 4, 6};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(timed[i].first, order[i]);
        // The tolerance is one frame, because a delayed call can only run on a frame, plus 1e-4
        // for float rounding.
        EXPECT_NEAR(timed[i].second, at[i], 1.0f / 60 + 1e-4) << order[i];
    }
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{smart});
}

TEST_F(CustomAdmanagerTest, BannersTakeTurnsWithShowRectBannerPanels) {
    AddPlugin();
    AddDriver();
    Seconds(3.5);
    const std::string rect = MS::MediumRectAdUnitId, smart = MS::smartBannerAdUnitId;
    ASSERT_EQ(mobile().VisibleBanners(), std::vector<std::string>{smart});

    nw::SceneObject* panelA = nw::SceneObject::Create("PanelA");
    // The object is switched off before the component is added, so that the panel's banner switch
    // happens at SetActive(true) and not on adding. The check below confirms that the smart banner
    // is still up.
    panelA->SetActive(false);
    panelA->AddComponent<ShowRectBanner>();
    nw::SceneObject* panelB = nw::SceneObject::Create("PanelB");
    panelB->SetActive(false);
    panelB->AddComponent<ShowRectBanner>();
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{smart});

    panelA->SetActive(true);
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{rect});
    CustomAdmanager::instance->ShowSmartBanner();
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{smart});
    panelB->SetActive(true);
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{rect});
    panelA->SetActive(false);
    panelA->SetActive(true);
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{rect});

    // The button forwarders reach the same driver operations.
    auto* buttons = nw::SceneObject::Create("Buttons")->AddComponent<interstitialAd_Show>();
    buttons->ShowHideRectBanner();
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{smart});
    buttons->ShowRectBanner();
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{rect});
    buttons->ShowInterstitialAd();
    EXPECT_EQ(mobile().ledger().Count("shown", MS::Interstial_ad1), 1);

    // ShowSmartBanner hides the rectangle, then the smart banner twice, before it shows.
    lines.clear();
    PelloraAdsHelper::ShowSmartBanner();
    EXPECT_EQ(CountLine("Pellora: hideBanner called"), 4);
}

TEST_F(CustomAdmanagerTest, TwoDriversInOneSceneBothStartAndTheFirstStaysInstance) {
    AddPlugin();
    CustomAdmanager* first = AddDriver();
    CustomAdmanager* second = AddDriver();
    EXPECT_EQ(CustomAdmanager::instance.Get(), first);
    EXPECT_EQ(service().ledger().Count("init"), 2);
    EXPECT_EQ(mediation().ledger().Count("init"), 2);
    EXPECT_EQ(service().listenerCount(), 2u);
    EXPECT_TRUE(second->IsInvoking("ShowSmartBanner"));
    // The wrapper skipped the banners it already held; full-screen loads still pending were replaced.
    EXPECT_EQ(mobile().ledger().Count("create", "banner"), 2);
    // Three units for each of two drivers. No frame ran between the two, so the first driver's ads
    // were still loading and were replaced.
    EXPECT_EQ(mobile().ledger().Count("create", "interstitial"), 6);
    EXPECT_EQ(mobile().ledger().Count("create", "rewarded"), 6);
    Seconds(7);
    // Each driver's timers load a rectangle and a top banner, both of kind `banner`, which makes 2
    // x 2.
    EXPECT_EQ(mediation().ledger().Count("load", "banner"), 4);
}

TEST_F(CustomAdmanagerTest, DriverOfALaterSceneTakesOverAndTheOldOnesCallsAreDropped) {
    LoadScene(0);
    ASSERT_TRUE(CustomAdmanager::instance);
    const nw::ObjectId first = CustomAdmanager::instance.Id();
    // One second is short of the first timer at 2 s, so all of the first driver's delayed calls
    // are still pending at the switch.
    Seconds(1);
    LoadScene(1);
    ASSERT_TRUE(CustomAdmanager::instance);
    EXPECT_NE(CustomAdmanager::instance.Id(), first);
    EXPECT_EQ(service().listenerCount(), 1u) << "the destroyed driver left the service";
    Seconds(7);
    // Only the second driver's timers ran: one rectangle, one banner, one interstitial load.
    EXPECT_EQ(mediation().ledger().Count("load", "rectangle bottom"), 1);
    EXPECT_EQ(mediation().ledger().Count("load", "banner top"), 1);
    EXPECT_EQ(mediation().ledger().Count("load", "interstitial"), 1);
}

TEST_F(CustomAdmanagerTest, DirectServiceAndMediationOperations) {
    // The service must fail from the start, since its placements are first loaded when the driver
    // is created.
    service().settings().fillRate = 0;
    AddPlugin();
    CustomAdmanager* d = AddDriver();
    Seconds(1);
    d->ShowBuiltinInterstitial();
    d->ShowBuiltinRewardedVideo();
    d->ShowBuiltin_Banner();
    EXPECT_EQ(CountLine("interstitial is not ready at the moment! Please try again later!"), 1);
    EXPECT_EQ(CountLine("Rewarded video is not ready at the moment! Please try again later!"), 1);
    EXPECT_EQ(service().ledger().Count("show"), 0);

    service().settings().fillRate = 1;
    d->ShowBuiltinInterstitial();  // the service reloads a placement only after a show
    EXPECT_EQ(service().ledger().Count("show"), 0);

    d->ShowMediationBanner();
    EXPECT_FALSE(mediation().bannerOnScreen());
    // This reaches 7.5 s, past the banner load at 4 s and the interstitial load at 6 s.
    Seconds(6.5);
    d->ShowMediationRectangleBanner();
    EXPECT_TRUE(mediation().bannerOnScreen());
    // The top banner was loaded at 4 s, after the rectangle at 2 s, and it is the one on screen
    // even though the rectangle call was used.
    EXPECT_EQ(mediation().bannerDescription(), "banner top");
    d->hideMediationBanner();
    EXPECT_FALSE(mediation().bannerOnScreen());
    d->ShowMediationInterstitialAd();
    EXPECT_EQ(mediation().ledger().Count("shown", "interstitial"), 1);
}

TEST_F(CustomAdmanagerTest, ServiceServesTestAdsInTestMode) {
    AddPlugin();
    CustomAdmanager* d = AddDriver();
    Seconds(1);
    EXPECT_TRUE(service().testMode());
    d->ShowBuiltin_Banner();
    Seconds(1);
    EXPECT_TRUE(service().bannerOnScreen());
    d->hideBuiltinBanner();
    EXPECT_FALSE(service().bannerOnScreen());
    d->ShowBuiltinRewardedVideo();
    EXPECT_EQ(service().ledger().Count("shown", "Rewarded_Android"), 1);
    Seconds(2.5);
    EXPECT_EQ(service().ledger().Count("close", "Rewarded_Android"), 1);
    EXPECT_EQ(service().ledger().Count("load", "Rewarded_Android"), 2) << "reloaded after the show";
}

TEST_F(CustomAdmanagerTest, NextAndPreviousLoadTheAdsTestScenesInTheBackground) {
    // Index 2 is the third entry in the fixture's scene list, "Varevuv Ads Test"; it uses the same
    // file as scene A, so it brings its own wrapper and driver.
    LoadScene(2);
    ASSERT_EQ(nw::SceneManagement::GetActiveScene().name, "Varevuv Ads Test");
    CustomAdmanager::instance->LoadNextScene();
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Varevuv Ads Test") << "a background load, not at once";
    Seconds(0.1);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Varevuv Ads Test 1");
    ASSERT_TRUE(CustomAdmanager::instance);
    // `instance` is read afresh here, because the driver used for the first switch went away with
    // its scene.
    CustomAdmanager::instance->LoadPrviousScene();
    Seconds(0.1);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Varevuv Ads Test");
}

TEST_F(CustomAdmanagerTest, WithoutAWrapperTheDriverStillFallsThrough) {
    CustomAdmanager* d = AddDriver();
    // Without a wrapper no mobile ad is created, so the three slots count as empty and the service
    // is next in line.
    EXPECT_EQ(mobile().ledger().Count("create"), 0);
    Seconds(7);
    d->ShowAvailable_ad();
    EXPECT_EQ(service().ledger().Count("shown", "Interstitial_Android"), 1);
}

}  // namespace
