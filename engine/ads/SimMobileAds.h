#pragma once
// The simulated mobile-ads SDK: test banners, interstitials and rewarded ads that fill after a
// delay at the configured rate and close on their own after being shown.
#include "engine/ads/SimulatedNetwork.h"
#include "nw/MobileAds.h"

#include <memory>
#include <vector>

namespace nw::ads {

class SimMobileAds final : public SimulatedNetwork, public MobileAdsSdk {
public:
    explicit SimMobileAds(uint64_t seed);

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    bool pauseOnBackground() const { return pauseOnBackground_; }
    // Banners on screen now: shown, loaded and not destroyed.
    std::vector<std::string> VisibleBanners() const;
    std::vector<ShownBanner> BannersOnScreen() const override;

private:
    std::vector<std::weak_ptr<BannerView>> banners_;
    bool pauseOnBackground_ = false;
};

}  // namespace nw::ads
