#pragma once
// The mobile-ads SDK as the game sees it: banner views, interstitials and rewarded ads, each made
// for one ad unit, loaded with a request and answering through events on the main thread.
// The embedded engine serves simulated test ads; a phone build plugs the real SDK in behind this.
#include "nw/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw::ads {

// Screen anchors, in the SDK's order of values 0 to 6.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner sizes. Smart and adaptive banners span a width the SDK works out at load time.
struct AdSize {
    enum class Type { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner, AnchoredAdaptive };
    // Width that stands for "the whole screen width".
    static constexpr int FullWidth = -1;

    Type type = Type::Banner;
    int width = 320;
    int height = 50;

    static AdSize Banner() { return {Type::Banner, 320, 50}; }
    static AdSize MediumRectangle() { return {Type::MediumRectangle, 300, 250}; }
    static AdSize IABBanner() { return {Type::IABBanner, 468, 60}; }
    static AdSize Leaderboard() { return {Type::Leaderboard, 728, 90}; }
    static AdSize SmartBanner() { return {Type::SmartBanner, FullWidth, 0}; }
    // The landscape anchored adaptive size for a width (FullWidth: the screen's).
    static AdSize LandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
        return {Type::AnchoredAdaptive, width, 0};
    }
    bool operator==(const AdSize&) const = default;
};

// The SDK's own test-device name for emulators.
inline constexpr const char* kTestDeviceSimulator = "SIMULATOR";

// A built request: test devices, keywords and text extras, as the builder added them.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;

    // The value of an extra, or empty when it was not added.
    std::string Extra(std::string_view key) const {
        for (const auto& [k, v] : extras)
            if (k == key) return v;
        return {};
    }

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(std::string id) { r_.testDevices.push_back(std::move(id)); return *this; }
    Builder& AddKeyword(std::string word) { r_.keywords.push_back(std::move(word)); return *this; }
    Builder& AddExtra(std::string key, std::string value) {
        r_.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequest Build() const { return r_; }

private:
    AdRequest r_;
};

struct AdEventArgs {};
struct AdErrorEventArgs {
    std::string message;
};
struct Reward {
    double amount = 0;
    std::string type;
};

class MobileAd;

// An SDK event, raised with the ad that sent it. A handler connects with its owner and is never
// called once the owner is gone; the SDK raises on the main thread, and a handler may unhook or
// release the ad while the event runs.
template <typename Args>
using AdEvent = Signal<MobileAd&, const Args&>;

// Every ad object belongs to one ad unit.
class MobileAd {
public:
    explicit MobileAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~MobileAd() = default;
    MobileAd(const MobileAd&) = delete;
    MobileAd& operator=(const MobileAd&) = delete;
    const std::string& adUnitId() const { return adUnitId_; }

private:
    std::string adUnitId_;
};

class BannerView : public MobileAd {
public:
    using MobileAd::MobileAd;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdEventArgs> OnAdClosed;
    AdEvent<AdEventArgs> OnAdLeavingApplication;
};

class InterstitialAd : public MobileAd {
public:
    using MobileAd::MobileAd;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdEventArgs> OnAdClosed;
    AdEvent<AdEventArgs> OnAdLeavingApplication;
};

class RewardedAd : public MobileAd {
public:
    using MobileAd::MobileAd;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdErrorEventArgs> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;
    AdEvent<AdEventArgs> OnAdClosed;
};

struct InitializationStatus {
    bool ready = false;
};

class MobileAdsSdk {
public:
    virtual ~MobileAdsSdk() = default;
    // The callback runs on a later frame, once the SDK is up.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // An iOS option: pause the app while an ad covers it. Other platforms only keep the value.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

// The SDK the game talks to. Until the engine installs one this is an SDK that never fills.
MobileAdsSdk& MobileAds();
void SetMobileAds(MobileAdsSdk* sdk);

}  // namespace nw::ads
