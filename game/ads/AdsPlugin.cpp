/*
 * Runs banner, interstitial and rewarded ads through one instance that survives scene loads. Each
 * kind has a dictionary from ad unit id to ad object: loading creates the object, hooks this
 * class's handlers to its events, sends a request and files it under its id, and later calls look
 * it up there. The two full-screen kinds also remember the unit last shown, so that closing the ad
 * loads that unit again. A reward is noted when it is earned but reported only when the ad closes.
 * Settings and consent must be in place before a request is built.
 */
#include "ads/AdsPlugin.h"

#include "ads/MediationSettings.h"
#include "nw/Log.h"
#include "nw/Objects.h"

#include <fmt/format.h>

NW_REGISTER(AdsPlugin)

namespace {
// The fmt library prints a bool in lower case, so the log's capitalised words come from here.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The loaded ad of a unit, or null.
template <typename Dict>
auto LoadedIn(const Dict& dict, const std::string& adUnitId) -> typename Dict::mapped_type {
    // A unit whose ad is present but not loaded gives null, just as an unknown unit does.
    auto it = dict.find(adUnitId);
    return it != dict.end() && it->second->IsLoaded() ? it->second : nullptr;
}

// Takes a unit's ad out of the dictionary (null when there is none).
template <typename Dict>
auto TakeOut(Dict& dict, const std::string& adUnitId) -> typename Dict::mapped_type {
    auto it = dict.find(adUnitId);
    if (it == dict.end()) return nullptr;
    // The pointer is copied before the erase, which ends the iterator and the dictionary's share
    // of the ad, so the caller can still act on it.
    auto ad = it->second;
    dict.erase(it);
    return ad;
}

// Both full-screen kinds load alike: a loaded ad is kept, anything else is replaced by a new one.
// `kind` names the operation in the log ("Interstitial", "Rewarded").
template <typename Dict, typename Destroy, typename Create, typename Request>
void LoadFullScreen(Dict& dict, const std::string& adUnitId, const char* kind, Destroy destroy, Create create,
                    Request request) {
    if (auto it = dict.find(adUnitId); it != dict.end()) {
        const bool loaded = it->second->IsLoaded();
        nw::Log::Info("Pellora: Load{}Ad(): isLoaded {}", kind, TrueFalse(loaded));
        // An ad still on its way counts as not loaded, so calling again before it arrives drops it
        // and starts a new request.
        if (loaded) return;
        destroy(adUnitId);
    }
    nw::Log::Info("Pellora: Load{}Ad(): with AdUnit: {}", kind, adUnitId);
    auto ad = create(adUnitId);
    ad->LoadAd(request());
    dict[adUnitId] = ad;
}
}  // namespace

using nw::ads::MobileAds;

// Finds the instance in the scene when it is asked for before Awake has registered one. The result
// is null when the scene holds none, and the next call then searches again.
AdsPlugin* AdsPlugin::Instance() {
    if (!_instance) {
        if (AdsPlugin* found = nw::Objects::FindObjectOfType<AdsPlugin>()) {
            _instance = found;
            nw::Objects::DontDestroyOnLoad(found->sceneObject());
        }
    }
    return _instance.Get();
}

void AdsPlugin::Awake() {
    // Loaded first, because the ad unit ids, banner choices and consent used by later calls are
    // read from these settings.
    MediationSettings::EnsureLoaded();
    if (!_instance) {
        _instance = this;
        nw::Objects::DontDestroyOnLoad(sceneObject());
    } else if (_instance.Get() != this) {
        // A second copy, such as one from a scene loaded again, removes its whole scene object and
        // not just this component. If Instance has already registered this object, neither branch
        // runs.
        nw::Objects::Destroy(sceneObject());
    }
    _IsRewardedComplete = false;
}

// Only the registered instance releases ads; a duplicate removed by Awake fails the test and
// leaves the registration alone.
void AdsPlugin::OnDestroy() {
    // The ads hold their handlers for this wrapper's lifetime only, so nothing needs unhooking here.
    if (_instance.Get() == this) {
        // The registered wrapper lives for the run; when it goes, so do the ad objects it owns.
        ReleaseAll();
        // With the reference cleared, the next Instance call searches the scene afresh.
        _instance.Reset();
    }
}

void AdsPlugin::ReleaseAll() {
    // The loops call Destroy while the entries still exist; clearing first would leave nothing to
    // call it on. Rewarded ads are only let go.
    for (auto& [unit, view] : _bannerPluginsDict) view->Destroy();
    for (auto& [unit, ad] : _interstitialPluginsDict) ad->Destroy();
    _bannerPluginsDict.clear();
    _interstitialPluginsDict.clear();
    _rewardedPluginsDict.clear();
}

void AdsPlugin::initiliazePlugin(bool userConsent) {
    // The consent is stored before the SDK starts, and CreateAdRequest reads it for each request.
    // A later change therefore affects new requests, not ads already loaded.
    MediationSettings::userConsent = userConsent;
    MobileAds().SetiOSAppPauseOnBackground(true);
    // The callback is empty, so nothing in this class waits for the SDK to finish starting.
    MobileAds().Initialize([](const nw::ads::InitializationStatus&) {});
    nw::Log::Info("Pellora: initiliazePlugin with consent: {}", TrueFalse(userConsent));
}

nw::ads::AdRequest AdsPlugin::CreateAdRequest() {
    // The npa extra asks for non-personalised ads, so it is the reverse of consent: true sends 0
    // and false sends 1.
    return nw::ads::AdRequest::Builder()
        .AddTestDevice(nw::ads::kTestDeviceSimulator)
        .AddTestDevice(MediationSettings::testDeviceIDForMobileAds)
        .AddKeyword("game")
        .AddExtra("npa", MediationSettings::userConsent ? "0" : "1")
        .Build();
}

// --- banners ----------------------------------------------------------------------------------

void AdsPlugin::requestBannerAd(const std::string& adUnitId, AdSize adSize, AdPosition position) {
    // One view per unit for the run, whether its load succeeded or not.
    if (_bannerPluginsDict.contains(adUnitId)) return;
    // The first call's size and position stay with the unit. To change them, call destroyBannerAd
    // first and then request it again.
    auto view = CreateBannerAd(adUnitId, adSize, position);
    view->LoadAd(CreateAdRequest());
    _bannerPluginsDict[adUnitId] = view;
}

void AdsPlugin::loadBannerAd(const std::string& adUnitId, AdSize adSize, AdPosition position) {
    requestBannerAd(adUnitId, adSize, position);
}

void AdsPlugin::requestBannerAd() {
    requestBannerAd(MediationSettings::smartBannerAdUnitId, MediationSettings::bannerSize,
                    MediationSettings::bannerPosition);
}

void AdsPlugin::RequestAdaptiveBanner(const std::string& adUnitId, AdPosition position) {
    // Adaptive and fixed banners share one dictionary, so a unit that already has a fixed banner
    // is left as it is.
    if (_bannerPluginsDict.contains(adUnitId)) return;
    auto view = CreateAdaptiveBanner(adUnitId, position);
    view->LoadAd(CreateAdRequest());
    _bannerPluginsDict[adUnitId] = view;
}

void AdsPlugin::LoadAdaptiveBanner(const std::string& adUnitId, AdPosition position) {
    RequestAdaptiveBanner(adUnitId, position);
}

void AdsPlugin::requestRectangleAd(AdPosition position) {
    // The rectangle is an ordinary banner under its own unit id, which is why the banner show,
    // hide and destroy calls also serve it.
    requestBannerAd(MediationSettings::MediumRectAdUnitId, AdSize::MediumRectangle(), position);
}

void AdsPlugin::LoadRectBanner(const std::string& MediumRectAdUnitId, AdPosition position) {
    requestBannerAd(MediumRectAdUnitId, AdSize::MediumRectangle(), position);
}

void AdsPlugin::showBannerAd(const std::string& adUnitId) {
    // Uses find because indexing would insert a null view for an unknown unit, and requestBannerAd
    // would then take that unit as already present.
    if (auto it = _bannerPluginsDict.find(adUnitId); it != _bannerPluginsDict.end()) it->second->Show();
}
void AdsPlugin::ShowBanner(const std::string& adUnitId) { showBannerAd(adUnitId); }
void AdsPlugin::showMediumBannerAd(const std::string& adUnitId) { showBannerAd(adUnitId); }
void AdsPlugin::showRectangleAd() { showBannerAd(MediationSettings::MediumRectAdUnitId); }

void AdsPlugin::hideBannerAd(const std::string& adUnitId) {
    nw::Log::Info("Pellora: hideBanner called");
    // The view stays in the dictionary, so showBannerAd can bring it back without another request.
    if (auto it = _bannerPluginsDict.find(adUnitId); it != _bannerPluginsDict.end()) it->second->Hide();
}
void AdsPlugin::HideBanner(const std::string& adUnitId) { hideBannerAd(adUnitId); }
void AdsPlugin::hideMediumRectBanner(const std::string& adUnitId) { hideBannerAd(adUnitId); }
void AdsPlugin::hideMediumRectAd() { hideBannerAd(MediationSettings::MediumRectAdUnitId); }

void AdsPlugin::destroyBannerAd(const std::string& adUnitId) {
    // Removing the entry is what allows a later request for this unit to create a new view.
    if (auto view = TakeOut(_bannerPluginsDict, adUnitId)) view->Destroy();
}
void AdsPlugin::destroyBannerAd() { destroyBannerAd(MediationSettings::smartBannerAdUnitId); }
void AdsPlugin::destroyRectangleAd() { destroyBannerAd(MediationSettings::MediumRectAdUnitId); }

std::shared_ptr<nw::ads::BannerView> AdsPlugin::CreateBannerAd(const std::string& adUnitId, AdSize adSize,
                                                               AdPosition position) {
    auto view = MobileAds().CreateBannerView(adUnitId, adSize, position);
    // Hooked before the view is returned, so the handlers are in place when the caller starts the
    // load.
    Hook(view->OnAdLoaded, &AdsPlugin::HandleAdLoaded);
    Hook(view->OnAdFailedToLoad, &AdsPlugin::HandleAdFailedToLoad);
    Hook(view->OnAdOpening, &AdsPlugin::HandleAdOpened);
    Hook(view->OnAdClosed, &AdsPlugin::HandleAdClosed);
    Hook(view->OnAdLeavingApplication, &AdsPlugin::HandleAdLeftApplication);
    return view;
}

std::shared_ptr<nw::ads::BannerView> AdsPlugin::CreateAdaptiveBanner(const std::string& adUnitId,
                                                                     AdPosition position) {
    // Differs from a fixed banner only in its size, so it gets the same handlers.
    return CreateBannerAd(adUnitId, AdSize::LandscapeAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
                          position);
}

// --- interstitials ----------------------------------------------------------------------------

void AdsPlugin::LoadInterstitialAd(const std::string& adUnitId) {
    // The shared loader gets the steps that differ between the kinds as lambdas, and the last one
    // builds a request only once it is needed.
    LoadFullScreen(
        _interstitialPluginsDict, adUnitId, "Interstitial", [this](const std::string& u) { destroyInterstitialAd(u); },
        [this](const std::string& u) { return CreateInterstitialAd(u); }, [this] { return CreateAdRequest(); });
}

void AdsPlugin::showInterstitialAd(const std::string& adUnitId, bool /*shouldShowAfterLoading*/) {
    auto it = _interstitialPluginsDict.find(adUnitId);
    // An unknown unit returns silently and an unready one is logged; neither case starts a load,
    // so the caller has to have loaded the unit beforehand.
    if (it == _interstitialPluginsDict.end()) return;
    if (it->second->IsLoaded()) {
        // Recorded before Show, because HandleInterstitialClosed receives no unit id of its own
        // and reloads this one.
        _tempInterId = adUnitId;
        it->second->Show();
    } else {
        nw::Log::Info("Pellora: Interstitial video ad is not ready yet");
    }
}

bool AdsPlugin::IsInterstialAvailable(const std::string& adUnitId) {
    return LoadedIn(_interstitialPluginsDict, adUnitId) != nullptr;
}

void AdsPlugin::destroyInterstitialAd(const std::string& adUnitId) {
    // An unknown unit does nothing, so callers need not check first.
    if (auto ad = TakeOut(_interstitialPluginsDict, adUnitId)) ad->Destroy();
}

std::shared_ptr<nw::ads::InterstitialAd> AdsPlugin::CreateInterstitialAd(const std::string& adUnitId) {
    auto ad = MobileAds().CreateInterstitialAd(adUnitId);
    Hook(ad->OnAdLoaded, &AdsPlugin::HandleInterstitialLoaded);
    Hook(ad->OnAdFailedToLoad, &AdsPlugin::HandleInterstitialFailedToLoad);
    Hook(ad->OnAdOpening, &AdsPlugin::HandleInterstitialOpened);
    Hook(ad->OnAdClosed, &AdsPlugin::HandleInterstitialClosed);
    Hook(ad->OnAdLeavingApplication, &AdsPlugin::HandleInterstitialLeftApplication);
    nw::Log::Info("Pellora: CreateInterstitialAd() with adUnit: {}", adUnitId);
    return ad;
}

// --- rewarded ads -----------------------------------------------------------------------------

void AdsPlugin::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullScreen(
        _rewardedPluginsDict, adUnitId, "Rewarded", [this](const std::string& u) { destroyRewardedAd(u); },
        [this](const std::string& u) { return CreateRewardedAd(u); }, [this] { return CreateAdRequest(); });
}

void AdsPlugin::ShowRewardedVideo(const std::string& adUnitId) {
    auto it = _rewardedPluginsDict.find(adUnitId);
    if (it == _rewardedPluginsDict.end()) return;
    if (it->second->IsLoaded()) {
        _tempRewardedId = adUnitId;
        // Reset before each showing, so a reward noted in an earlier one cannot count for this ad.
        _IsRewardedComplete = false;
        it->second->Show();
    } else {
        nw::Log::Info("Pellora: Reward video ad is not ready yet");
    }
}

bool AdsPlugin::IsRewardedAdAvailable(const std::string& adUnitId) {
    return LoadedIn(_rewardedPluginsDict, adUnitId) != nullptr;
}

void AdsPlugin::destroyRewardedAd(const std::string& adUnitId) {
    auto ad = TakeOut(_rewardedPluginsDict, adUnitId);
    if (!ad) return;
    // Only unhooked: the SDK keeps its rewarded ad objects to itself.
    ad->OnAdLoaded.DisconnectAll(this);
    // These calls mirror the hooks made in CreateRewardedAd, and a new hook there needs its match
    // here. Otherwise an ad already dropped could still reach the handlers and set the reward flag
    // or start a load.
    ad->OnAdFailedToLoad.DisconnectAll(this);
    ad->OnAdOpening.DisconnectAll(this);
    ad->OnAdFailedToShow.DisconnectAll(this);
    ad->OnUserEarnedReward.DisconnectAll(this);
    ad->OnAdClosed.DisconnectAll(this);
}

std::shared_ptr<nw::ads::RewardedAd> AdsPlugin::CreateRewardedAd(const std::string& adUnitID) {
    auto ad = MobileAds().CreateRewardedAd(adUnitID);
    // All six events are hooked before LoadFullScreen calls LoadAd, so an early result is not
    // missed.
    Hook(ad->OnAdLoaded, &AdsPlugin::HandleRewardedAdLoaded);
    Hook(ad->OnAdFailedToLoad, &AdsPlugin::HandleRewardedAdFailedToLoad);
    Hook(ad->OnAdOpening, &AdsPlugin::HandleRewardedAdOpening);
    Hook(ad->OnAdFailedToShow, &AdsPlugin::HandleRewardedAdFailedToShow);
    Hook(ad->OnUserEarnedReward, &AdsPlugin::HandleUserEarnedReward);
    Hook(ad->OnAdClosed, &AdsPlugin::HandleRewardedAdClosed);
    return ad;
}

// --- event handlers ---------------------------------------------------------------------------

void AdsPlugin::HandleAdLoaded(MobileAd&, const AdEventArgs&) { nw::Log::Info("Pellora: HandleAdLoaded event received"); }
// The banner handlers only log. After a failure the view stays in the dictionary, so a new request
// for the unit does nothing until destroyBannerAd removes it.
void AdsPlugin::HandleAdFailedToLoad(MobileAd&, const AdErrorEventArgs& args) {
    nw::Log::Info("Pellora: HandleFailedToReceiveAd event received with message: {}", args.message);
}
void AdsPlugin::HandleAdOpened(MobileAd&, const AdEventArgs&) { nw::Log::Info("Pellora: HandleAdOpened event received"); }
void AdsPlugin::HandleAdClosed(MobileAd&, const AdEventArgs&) { nw::Log::Info("Pellora: HandleAdClosed event received"); }
void AdsPlugin::HandleAdLeftApplication(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleAdLeftApplication event received");
}

void AdsPlugin::HandleInterstitialLoaded(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleInterstitialLoaded event received");
}
// There is no retry here. The failed ad stays filed until the next LoadInterstitialAd finds it not
// loaded and replaces it.
void AdsPlugin::HandleInterstitialFailedToLoad(MobileAd&, const AdErrorEventArgs& args) {
    nw::Log::Info("Pellora: HandleInterstitialFailedToLoad event received with message: {}", args.message);
}
void AdsPlugin::HandleInterstitialOpened(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleInterstitialOpened event received");
}
void AdsPlugin::HandleInterstitialClosed(MobileAd&, const AdEventArgs&) {
    // Loads the unit just shown again, so that another ad can be ready for the next showing.
    LoadInterstitialAd(_tempInterId);
    nw::Log::Info("Pellora: HandleInterstitialClosed event received");
}
void AdsPlugin::HandleInterstitialLeftApplication(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleInterstitialLeftApplication event received");
}

void AdsPlugin::HandleRewardedAdLoaded(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleRewardedAdLoaded event received");
}
void AdsPlugin::HandleRewardedAdFailedToLoad(MobileAd&, const AdErrorEventArgs& args) {
    nw::Log::Info("Pellora: HandleRewardedAdFailedToLoad event received with message: {}", args.message);
}
void AdsPlugin::HandleRewardedAdOpening(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleRewardedAdOpening event received");
}
// Only logged: the reload and the completion callback both belong to the close handler.
void AdsPlugin::HandleRewardedAdFailedToShow(MobileAd&, const AdErrorEventArgs& args) {
    nw::Log::Info("Pellora: HandleRewardedAdFailedToShow event received with message: {}", args.message);
}

void AdsPlugin::HandleUserEarnedReward(MobileAd&, const nw::ads::Reward& args) {
    nw::Log::Info("Pellora: HandleRewardedAdRewarded event received for {} {}", args.amount, args.type);
    // Only notes the reward; the callback waits for the ad to close. The amount and type go to the
    // log and are not passed on.
    _IsRewardedComplete = true;
}

void AdsPlugin::HandleRewardedAdClosed(MobileAd&, const AdEventArgs&) {
    nw::Log::Info("Pellora: HandleRewardedAdClosed event received");
    // A reward followed by a close calls back once, while a close without a reward skips the
    // callback. Clearing the flag keeps one reward from being reported at two closes.
    if (_IsRewardedComplete) {
        // The callback may be unset, and calling an empty one would fail; the flag is cleared
        // either way.
        if (onCompleteRewardedVideo) onCompleteRewardedVideo();
        _IsRewardedComplete = false;
    }
    // Runs whether or not a reward was earned, so an ad closed early is replaced too.
    LoadRewardedAd(_tempRewardedId);
}
