#pragma once
// The ad-mediation SDK: one banner at a time, one interstitial and a rewarded video that the SDK
// keeps loaded by itself once initialised with that ad unit.
#include <string>
#include <vector>

namespace nw::ads {

enum class MediationAdUnit { RewardedVideo, Interstitial, Offerwall, Banner };
enum class MediationBannerSize { Banner, Large, Rectangle, Smart };
enum class MediationBannerPosition { Top, Bottom };

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;
    virtual void Init(const std::string& appKey, const std::vector<MediationAdUnit>& adUnits) = 0;
    // Replaces the banner held so far.
    virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    // A video that is not ready is the SDK's business: it shows nothing.
    virtual void ShowRewardedVideo() = 0;
};

// The SDK the game talks to. Until the engine installs one this is an SDK that never fills.
AdMediationSdk& AdMediation();
void SetAdMediation(AdMediationSdk* sdk);

}  // namespace nw::ads
