/*
 * Runs the simulated ad networks on a bare engine. Fills turns one seed into a string of 32 ones
 * and zeros, which the first test compares between runs. The second test uses the global ad
 * services after their networks are destroyed.
 */
#include "engine/ads/AdNetworks.h"
#include "nw/MobileAds.h"

#include <gtest/gtest.h>

namespace {

// Which of 32 interstitial loads filled at a half fill rate, for one seed.
std::string Fills(uint64_t seed) {
    nw::EngineOptions options;
    options.seed = seed;
    nw::Engine engine(options);
    nw::ads::AdNetworks networks(engine);
    // With a rate of all or nothing, the strings could not differ between seeds.
    networks.mobile().settings().fillRate = 0.5f;
    std::vector<std::shared_ptr<nw::ads::InterstitialAd>> ads;
    for (int i = 0; i < 32; ++i) {
        ads.push_back(nw::ads::MobileAds().CreateInterstitialAd("unit" + std::to_string(i)));
        ads.back()->LoadAd({});
    }
    std::string answered;
    int events = 0;
    for (auto& ad : ads) {
        // Connecting after LoadAd misses nothing, because no frame has been stepped yet.
        ad->OnAdLoaded.Connect([&](nw::ads::MobileAd&, const nw::ads::AdEventArgs&) { ++events; });
        ad->OnAdFailedToLoad.Connect([&](nw::ads::MobileAd&, const nw::ads::AdErrorEventArgs&) { ++events; });
    }
    // Steps 29 and 1 pin all 32 answers to the 30th frame.
    engine.Step(29);
    EXPECT_EQ(events, 0) << "answers come after the configured delay";
    engine.Step(1);
    EXPECT_EQ(events, 32);
    for (auto& ad : ads) answered += ad->IsLoaded() ? '1' : '0';
    return answered;
}

TEST(SimulatedNetworks, FillsRepeatUnderTheSameSeed) {
    const std::string a = Fills(7);
    EXPECT_EQ(a, Fills(7));
    EXPECT_NE(a, Fills(8));
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST(SimulatedNetworks, WithoutInstalledNetworksNothingFills) {
    {
        // The block's end destroys the networks before the engine they were built on.
        nw::Engine engine;
        nw::ads::AdNetworks networks(engine);
        EXPECT_EQ(&nw::ads::MobileAds(), static_cast<nw::ads::MobileAdsSdk*>(&networks.mobile()));
    }
    // The accessors must still work here, with an ad object that can be asked to load but never
    // fills.
    auto ad = nw::ads::MobileAds().CreateRewardedAd("unit");
    ad->LoadAd({});
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(nw::ads::Advertisement().IsReady());
    EXPECT_FALSE(nw::ads::AdMediation().IsInterstitialReady());
    EXPECT_EQ(nw::ads::AdNetworks::Current(), nullptr);
}

}  // namespace
