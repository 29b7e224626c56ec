#pragma once
// The simulated ad-mediation SDK: one banner slot, one interstitial, and a rewarded video that it
// keeps loaded by itself once initialised with the rewarded-video unit.
#include "engine/ads/SimulatedNetwork.h"
#include "nw/AdMediation.h"

namespace nw::ads {

class SimAdMediation final : public SimulatedNetwork, public AdMediationSdk {
public:
    explicit SimAdMediation(uint64_t seed);

    void Init(const std::string& appKey, const std::vector<MediationAdUnit>& adUnits) override;
    void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;

    bool initialized() const { return initialized_; }
    bool IsRewardedVideoAvailable() const { return rewardedReady_; }
    bool bannerOnScreen() const { return bannerDisplayed_ && bannerLoaded_; }
    // The banner held now, e.g. "rectangle bottom"; empty when none was loaded.
    const std::string& bannerDescription() const { return bannerDescription_; }
    std::vector<ShownBanner> BannersOnScreen() const override;

private:
    void LoadRewarded();
    bool initialized_ = false, rewardedUnit_ = false;
    bool interstitialReady_ = false, interstitialLoading_ = false;
    bool rewardedReady_ = false, rewardedLoading_ = false;
    bool bannerLoaded_ = false, bannerDisplayed_ = false;
    std::string bannerDescription_;
    int bannerGeneration_ = 0;
    char interstitialShowing_ = 0, rewardedShowing_ = 0;  // tokens of the full-screen ads on the screen
};

}  // namespace nw::ads
