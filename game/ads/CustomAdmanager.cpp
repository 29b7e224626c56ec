/*
 * Serves each request for an ad by asking the networks in a fixed order and showing the first that
 * reports ready. Awake has to run first: it fills MediationSettings, which most other methods
 * read, then starts the networks and queues the delayed loads. Mobile ads go through
 * PelloraAdsHelper, while the engine's service and the mediation SDK are called directly. The
 * remaining methods are short forwards to one network, meant to be called by name.
 */
#include "ads/CustomAdmanager.h"

#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"
#include "ads/PelloraAdsHelper.h"
#include "nw/AdMediation.h"
#include "nw/Log.h"
#include "nw/Scenes.h"

NW_REGISTER(CustomAdmanager)

using MS = MediationSettings;
using nw::ads::AdMediation;
using nw::ads::Advertisement;

namespace {
// Without a wrapper the unit counts as not ready, so ShowAvailable_ad simply moves on to the next
// choice.
bool MobileInterstitialReady(const std::string& unit) {
    AdsPlugin* p = AdsPlugin::Instance();
    return p && p->IsInterstialAvailable(unit);
}
}  // namespace

void CustomAdmanager::Awake() {
    // Must come first: LoadAllAds, Initialize and Init below read identifiers that stay empty
    // until the settings are loaded.
    MediationSettings::EnsureLoaded();
    // The first driver keeps the slot. A later one leaves it alone but still runs the rest of
    // Awake.
    if (!instance) instance = this;
    PelloraAdsHelper::LoadAllAds();
    // Held for this driver's lifetime: a destroyed driver is never called back.
    Advertisement().AddListener(this, *this);
    Advertisement().Initialize(MS::BuiltinAdsID, MS::testMode);
    AdMediation().Init(MS::MediationAppId,
                       {nw::ads::MediationAdUnit::RewardedVideo, nw::ads::MediationAdUnit::Interstitial,
                        nw::ads::MediationAdUnit::Offerwall, nw::ads::MediationAdUnit::Banner});
    // Scheduled in this order; they run by delay: rectangle 2 s, smart banner 3 s, banner 4 s,
    // interstitial 6 s.
    Invoke("LoadMediationBanner", 4);
    // Methods are named by string here, so the compiler does not check them: a rename must change
    // the string and the Bind entry together, odd spelling included.
    Invoke("LoadMediationIntestitial", 6);
    Invoke("LoadMediationRectangleBanner", 2);
    Invoke("ShowSmartBanner", 3);
}

// Shows one ad at most. With unit 1 not ready and unit 2 ready, unit 2 is shown and nothing after
// it is asked; with nothing ready the call ends silently.
void CustomAdmanager::ShowAvailable_ad() {
    if (MobileInterstitialReady(MS::Interstial_ad1)) {
        PelloraAdsHelper::Show_interStitialAd_1();
    } else if (MobileInterstitialReady(MS::Interstial_ad2)) {
        PelloraAdsHelper::Show_interStitialAd_2();
    } else if (MobileInterstitialReady(MS::Interstial_ad3)) {
        PelloraAdsHelper::Show_interStitialAd_3();
    } else if (Advertisement().IsReady(MS::interstitialPlacementId)) {
        Advertisement().Show(MS::interstitialPlacementId);
    } else if (AdMediation().IsInterstitialReady()) {
        ShowMediationInterstitialAd();
    }
}

// Same order as for interstitials, except that the last branch is taken without a readiness check.
void CustomAdmanager::ShowAvailableRewardAds() {
    if (PelloraAdsHelper::IsRewardedAvailable_ad1()) {
        PelloraAdsHelper::ShowRewardedVideoAd_1();
    } else if (PelloraAdsHelper::IsRewardedAvailable_ad2()) {
        PelloraAdsHelper::ShowRewardedVideoAd_2();
    } else if (PelloraAdsHelper::IsRewardedAvailable_ad3()) {
        PelloraAdsHelper::ShowRewardedVideoAd_3();
    } else if (Advertisement().IsReady(MS::rewardedPlacementId)) {
        Advertisement().Show(MS::rewardedPlacementId);
    } else {
        // The mediation SDK deals with a video that is not ready by itself.
        ShowMediationRewardedVideoAd();
    }
}

void CustomAdmanager::ShowSmartBanner() {
    PelloraAdsHelper::HideMediumRectAd();
    PelloraAdsHelper::ShowSmartBanner();
}

void CustomAdmanager::ShowRectBanner() {
    // Needed here because the helper's ShowRectBanner hides nothing itself, unlike its
    // ShowSmartBanner; without this line both banners could be up together.
    PelloraAdsHelper::HideSmartBanner();
    PelloraAdsHelper::ShowRectBanner();
}

void CustomAdmanager::ShowBuiltin_Banner() {
    if (Advertisement().IsReady()) Advertisement().ShowBanner(MS::bannerPlacementId);
}

void CustomAdmanager::hideBuiltinBanner() { Advertisement().HideBanner(false); }

void CustomAdmanager::ShowBuiltinInterstitial() {
    // Tries this one network only and logs when it is not ready, with no fall back to the others.
    if (Advertisement().IsReady(MS::interstitialPlacementId))
        Advertisement().Show(MS::interstitialPlacementId);
    else
        nw::Log::Info("interstitial is not ready at the moment! Please try again later!");
}

void CustomAdmanager::ShowBuiltinRewardedVideo() {
    if (Advertisement().IsReady(MS::rewardedPlacementId))
        Advertisement().Show(MS::rewardedPlacementId);
    else
        nw::Log::Info("Rewarded video is not ready at the moment! Please try again later!");
}

void CustomAdmanager::LoadMediationBanner() {
    AdMediation().LoadBanner(nw::ads::MediationBannerSize::Banner, nw::ads::MediationBannerPosition::Top);
}

void CustomAdmanager::LoadMediationRectangleBanner() {
    AdMediation().LoadBanner(nw::ads::MediationBannerSize::Rectangle, nw::ads::MediationBannerPosition::Bottom);
}

void CustomAdmanager::LoadMediationIntestitial() { AdMediation().LoadInterstitial(); }
// DisplayBanner takes no size or position; those were given to LoadBanner beforehand.
void CustomAdmanager::ShowMediationBanner() { AdMediation().DisplayBanner(); }
void CustomAdmanager::ShowMediationRectangleBanner() { AdMediation().DisplayBanner(); }
void CustomAdmanager::hideMediationBanner() { AdMediation().HideBanner(); }
// Makes no readiness check of its own; ShowAvailable_ad asks IsInterstitialReady before coming
// here.
void CustomAdmanager::ShowMediationInterstitialAd() { AdMediation().ShowInterstitial(); }
void CustomAdmanager::ShowMediationRewardedVideoAd() { AdMediation().ShowRewardedVideo(); }

// The load is asynchronous, so the current scene keeps running after this returns.
void CustomAdmanager::LoadNextScene() { nw::SceneManagement::LoadSceneAsync("Varevuv Ads Test 1"); }
void CustomAdmanager::LoadPrviousScene() { nw::SceneManagement::LoadSceneAsync("Varevuv Ads Test"); }
