/*
 * Turns calls named by banner role or ad number into wrapper calls with the matching unit from
 * MediationSettings. Calls that return nothing go through WithPlugin, and the availability queries
 * through RewardedAvailable, so each copes with a missing wrapper. Most banner loads and shows
 * first hide the rectangle and the smart banner, and the order of hide and show matters. The units
 * are read at the time of each call, so MediationSettings::EnsureLoaded has to run before the
 * first one.
 */
#include "ads/PelloraAdsHelper.h"

#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"

using MS = MediationSettings;
using nw::ads::AdPosition;
using nw::ads::AdSize;

namespace {
// Runs fn on the wrapper when one exists.
template <typename F>
void WithPlugin(F&& fn) {
    // The wrapper is looked up afresh on each call, so one created later is picked up by the next
    // call. fn runs before this returns, which lets the lambdas below capture their arguments by
    // reference.
    if (AdsPlugin* p = AdsPlugin::Instance()) fn(*p);
}
}  // namespace

// Every role-named call, for the console (LoadBanner takes a size, which scene data does not describe).
void PelloraAdsHelper::Bind(nw::ClassBuilder<PelloraAdsHelper>& b) {
    // The last two entries also name their argument, being the only ones here that take one.
    b.Method("LoadAllAds", &PelloraAdsHelper::LoadAllAds)
        .Method("LoadSmartBanner", &PelloraAdsHelper::LoadSmartBanner)
        .Method("LoadSimpleBanner", &PelloraAdsHelper::LoadSimpleBanner)
        .Method("LoadAdpativeBanner", &PelloraAdsHelper::LoadAdpativeBanner)
        .Method("LoadRectBanner", &PelloraAdsHelper::LoadRectBanner)
        .Method("ShowSmartBanner", &PelloraAdsHelper::ShowSmartBanner)
        .Method("ShowSimpleBanner", &PelloraAdsHelper::ShowSimpleBanner)
        .Method("ShowAdaptiveBanner", &PelloraAdsHelper::ShowAdaptiveBanner)
        .Method("ShowRectBanner", &PelloraAdsHelper::ShowRectBanner)
        .Method("HideSmartBanner", &PelloraAdsHelper::HideSmartBanner)
        .Method("HideSimpleBanner", &PelloraAdsHelper::HideSimpleBanner)
        .Method("HideAdaptiveBanner", &PelloraAdsHelper::HideAdaptiveBanner)
        .Method("HideMediumRectAd", &PelloraAdsHelper::HideMediumRectAd)
        .Method("HideAllBannerAds", &PelloraAdsHelper::HideAllBannerAds)
        .Method("Show_interStitialAd_1", &PelloraAdsHelper::Show_interStitialAd_1)
        .Method("Show_interStitialAd_2", &PelloraAdsHelper::Show_interStitialAd_2)
        .Method("Show_interStitialAd_3", &PelloraAdsHelper::Show_interStitialAd_3)
        .Method("LoadRewardedVideo1", &PelloraAdsHelper::LoadRewardedVideo1)
        .Method("LoadRewardedVideo2", &PelloraAdsHelper::LoadRewardedVideo2)
        .Method("LoadRewardedVideo3", &PelloraAdsHelper::LoadRewardedVideo3)
        .Method("IsRewardedAvailable_ad1", &PelloraAdsHelper::IsRewardedAvailable_ad1)
        .Method("IsRewardedAvailable_ad2", &PelloraAdsHelper::IsRewardedAvailable_ad2)
        .Method("IsRewardedAvailable_ad3", &PelloraAdsHelper::IsRewardedAvailable_ad3)
        .Method("ShowRewardedVideoAd_1", &PelloraAdsHelper::ShowRewardedVideoAd_1)
        .Method("ShowRewardedVideoAd_2", &PelloraAdsHelper::ShowRewardedVideoAd_2)
        .Method("ShowRewardedVideoAd_3", &PelloraAdsHelper::ShowRewardedVideoAd_3)
        .Method("ShowBanner", &PelloraAdsHelper::ShowBanner, {"bannerAdUnit"})
        .Method("HideBanner", &PelloraAdsHelper::HideBanner, {"adUnit"});
}
NW_REGISTER(PelloraAdsHelper)

void PelloraAdsHelper::HideBoth() {
    // Touches just these two units; the simple and adaptive banners are hidden through their own
    // calls.
    HideMediumRectAd();
    HideSmartBanner();
}

void PelloraAdsHelper::LoadAllAds() {
    // The smart banner goes before the rectangle because loading it hides the rectangle; the other
    // way round, the rectangle just requested would be told to hide.
    LoadSmartBanner();
    LoadRectBanner();
    LoadRewardedVideo1();
    LoadRewardedVideo2();
    LoadRewardedVideo3();
    // The interstitials have no load method of their own in this class, so the wrapper is called
    // directly, one load per unit.
    WithPlugin([](AdsPlugin& p) {
        p.LoadInterstitialAd(MS::Interstial_ad1);
        p.LoadInterstitialAd(MS::Interstial_ad2);
        p.LoadInterstitialAd(MS::Interstial_ad3);
    });
}

void PelloraAdsHelper::LoadSmartBanner() {
    // LoadBanner hides the pair again, so a single call makes four hide calls on the wrapper
    // before loadBannerAd.
    HideBoth();
    LoadBanner(MS::smartBannerAdUnitId, AdSize::SmartBanner(), AdPosition::Top);
}

void PelloraAdsHelper::LoadSimpleBanner() {
    HideBoth();
    LoadBanner(MS::simpleBannerAdUnitId, AdSize::Banner(), AdPosition::Top);
}

void PelloraAdsHelper::LoadAdpativeBanner() {
    // Has to hide the pair itself, since the adaptive load takes no size and so does not pass
    // through LoadBanner. Its position comes from the settings, where the smart and simple banners
    // use a fixed Top.
    HideBoth();
    WithPlugin([](AdsPlugin& p) { p.LoadAdaptiveBanner(MS::adaptiveBannerAdUnit, MS::adaptiveBannerAdPosition); });
}

void PelloraAdsHelper::LoadRectBanner() {
    // Hides nothing, so a smart banner already up stays. The wrapper is given only the position,
    // not a unit.
    WithPlugin([](AdsPlugin& p) { p.requestRectangleAd(AdPosition::BottomRight); });
}

void PelloraAdsHelper::LoadBanner(const std::string& bannerAdUnit, AdSize adSize, AdPosition position) {
    // Also callable directly with any unit, which is why it hides the pair even though the smart
    // and simple loads have just done so.
    HideBoth();
    WithPlugin([&](AdsPlugin& p) { p.loadBannerAd(bannerAdUnit, adSize, position); });
}

void PelloraAdsHelper::ShowSmartBanner() {
    HideBoth();
    // The show must come last: HideBoth has just hidden this very banner, and ShowBanner hides it
    // once more before its final call brings it up.
    ShowBanner(MS::smartBannerAdUnitId);
}

void PelloraAdsHelper::ShowSimpleBanner() {
    HideBoth();
    ShowBanner(MS::simpleBannerAdUnitId);
}

void PelloraAdsHelper::ShowAdaptiveBanner() {
    HideBoth();
    ShowBanner(MS::adaptiveBannerAdUnit);
}

void PelloraAdsHelper::ShowBanner(const std::string& bannerAdUnit) {
    HideBoth();
    // Runs after HideBoth so that showing the smart banner's own unit leaves it visible.
    WithPlugin([&](AdsPlugin& p) { p.ShowBanner(bannerAdUnit); });
}

void PelloraAdsHelper::ShowRectBanner() {
    // Leaves the smart banner alone; a caller wanting only the rectangle hides it first, as
    // CustomAdmanager::ShowRectBanner does.
    WithPlugin([](AdsPlugin& p) { p.showRectangleAd(); });
}

void PelloraAdsHelper::HideSmartBanner() { HideBanner(MS::smartBannerAdUnitId); }
void PelloraAdsHelper::HideSimpleBanner() { HideBanner(MS::simpleBannerAdUnitId); }
void PelloraAdsHelper::HideAdaptiveBanner() { HideBanner(MS::adaptiveBannerAdUnit); }

void PelloraAdsHelper::HideBanner(const std::string& adUnit) {
    // Works on one unit and leaves the other banners as they are.
    WithPlugin([&](AdsPlugin& p) { p.HideBanner(adUnit); });
}

void PelloraAdsHelper::HideMediumRectAd() {
    WithPlugin([](AdsPlugin& p) { p.hideMediumRectAd(); });
}

void PelloraAdsHelper::HideAllBannerAds() { HideBoth(); }

void PelloraAdsHelper::Show_interStitialAd_1() {
    // The false goes to shouldShowAfterLoading. Readiness is not checked here;
    // CustomAdmanager::ShowAvailable_ad checks the same unit before calling.
    WithPlugin([](AdsPlugin& p) { p.showInterstitialAd(MS::Interstial_ad1, false); });
}
void PelloraAdsHelper::Show_interStitialAd_2() {
    WithPlugin([](AdsPlugin& p) { p.showInterstitialAd(MS::Interstial_ad2, false); });
}
void PelloraAdsHelper::Show_interStitialAd_3() {
    WithPlugin([](AdsPlugin& p) { p.showInterstitialAd(MS::Interstial_ad3, false); });
}

void PelloraAdsHelper::LoadRewardedVideo1() {
    // Queues one unit only; LoadAllAds calls this and its two siblings, so up to three rewarded
    // ads can be held at once.
    WithPlugin([](AdsPlugin& p) { p.LoadRewardedAd(MS::rewardedAdUnitId1); });
}
void PelloraAdsHelper::LoadRewardedVideo2() {
    WithPlugin([](AdsPlugin& p) { p.LoadRewardedAd(MS::rewardedAdUnitId2); });
}
void PelloraAdsHelper::LoadRewardedVideo3() {
    WithPlugin([](AdsPlugin& p) { p.LoadRewardedAd(MS::rewardedAdUnitId3); });
}

namespace {
bool RewardedAvailable(const std::string& unit) {
    // Does its own lookup because WithPlugin returns no value. A missing wrapper gives false, the
    // same answer as an ad that is not ready.
    AdsPlugin* p = AdsPlugin::Instance();
    return p && p->IsRewardedAdAvailable(unit);
}
}  // namespace

// CustomAdmanager asks these in the order 1, 2, 3 and shows the first that answers true.
bool PelloraAdsHelper::IsRewardedAvailable_ad1() { return RewardedAvailable(MS::rewardedAdUnitId1); }
bool PelloraAdsHelper::IsRewardedAvailable_ad2() { return RewardedAvailable(MS::rewardedAdUnitId2); }
bool PelloraAdsHelper::IsRewardedAvailable_ad3() { return RewardedAvailable(MS::rewardedAdUnitId3); }

void PelloraAdsHelper::ShowRewardedVideoAd_1() {
    // Returns nothing, so a caller that must know whether an ad can play asks
    // IsRewardedAvailable_ad1 first; the number in both names has to match for the answer to
    // concern the same unit.
    WithPlugin([](AdsPlugin& p) { p.ShowRewardedVideo(MS::rewardedAdUnitId1); });
}
void PelloraAdsHelper::ShowRewardedVideoAd_2() {
    WithPlugin([](AdsPlugin& p) { p.ShowRewardedVideo(MS::rewardedAdUnitId2); });
}
void PelloraAdsHelper::ShowRewardedVideoAd_3() {
    WithPlugin([](AdsPlugin& p) { p.ShowRewardedVideo(MS::rewardedAdUnitId3); });
}
