// The networks the game sees before the engine installs real or simulated ones: they accept
// every call and never fill, so early callers never crash.
#include "nw/AdMediation.h"
#include "nw/AdService.h"
#include "nw/MobileAds.h"

namespace nw::ads {

namespace {

class NullBanner final : public BannerView {
public:
    using BannerView::BannerView;
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

// IsLoaded stays false even after LoadAd, so a caller that checks it before Show never gets as far
// as showing.
class NullInterstitial final : public InterstitialAd {
public:
    using InterstitialAd::InterstitialAd;
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

class NullRewarded final : public RewardedAd {
public:
    using RewardedAd::RewardedAd;
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

// The Create functions return working objects, not null, so callers can use the result without a
// check.
class NullMobileAds final : public MobileAdsSdk {
public:
    // The callback is dropped without being called, so whatever a caller does inside it does not
    // happen while this fallback is in use.
    void Initialize(std::function<void(const InitializationStatus&)>) override {}
    void SetiOSAppPauseOnBackground(bool) override {}
    // Size and position are ignored, and each call makes a separate banner owned by the caller.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize, AdPosition) override {
        return std::make_shared<NullBanner>(unit);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unit) override {
        return std::make_shared<NullInterstitial>(unit);
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unit) override {
        return std::make_shared<NullRewarded>(unit);
    }
};

// Both forms of IsReady answer false for any placement, and Show reports nothing back.
class NullAdService final : public AdService {
public:
    void Initialize(const std::string&, bool) override {}
    bool IsReady() const override { return false; }
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(bool) override {}
};

class NullAdMediation final : public AdMediationSdk {
public:
    void Init(const std::string&, const std::vector<MediationAdUnit>&) override {}
    void LoadBanner(MediationBannerSize, MediationBannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void ShowRewardedVideo() override {}
};

// Null means that the fallback answers. These pointers own nothing: whoever installs a network
// must clear it before the object dies, as the AdNetworks destructor does.
MobileAdsSdk* g_mobile = nullptr;
AdService* g_service = nullptr;
AdMediationSdk* g_mediation = nullptr;

}  // namespace

// The fallback is built on the first call and keeps one address from then on, so this works even
// during another file's static initialization. The choice is made anew on each call, so a
// reference obtained earlier does not follow a later SetMobileAds.
MobileAdsSdk& MobileAds() {
    static NullMobileAds fallback;
    return g_mobile ? *g_mobile : fallback;
}
// Passing null brings the fallback back.
void SetMobileAds(MobileAdsSdk* sdk) { g_mobile = sdk; }

AdService& Advertisement() {
    static NullAdService fallback;
    return g_service ? *g_service : fallback;
}
void SetAdvertisement(AdService* service) { g_service = service; }

// Like the two accessors above, this gives a usable object at any time, so callers need no null
// check.
AdMediationSdk& AdMediation() {
    static NullAdMediation fallback;
    return g_mediation ? *g_mediation : fallback;
}
void SetAdMediation(AdMediationSdk* sdk) { g_mediation = sdk; }

}  // namespace nw::ads
