/*
 * Declares the component through which the game loads, shows, hides and destroys its ads, with the
 * ad unit string naming the ad in most calls. The ads sit in three static maps, so they belong to
 * the class and not to one component object; the reward flag, the callback and two unit strings
 * belong to the object. SDK events come back through the Handle methods, and Hook ties an ad's
 * event to one of them. Bind publishes by name only calls that take at most one argument; the rest
 * are reached from C++ alone.
 */
#pragma once
// The game's one wrapper over the mobile-ads SDK. It owns every banner view, interstitial and
// rewarded ad the game makes, one per ad unit, builds the requests, reloads full-screen ads once
// they close and logs each step with "Pellora: ". It survives scene loads.
#include "nw/Component.h"
#include "nw/MobileAds.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// Callers get the wrapper from Instance() and must test for null, as PelloraAdsHelper and
// CustomAdmanager do before each use.
class AdsPlugin : public nw::Component {
    NW_COMPONENT(AdsPlugin, nw::Component)
public:
    using AdPosition = nw::ads::AdPosition;
    using AdSize = nw::ads::AdSize;
    using MobileAd = nw::ads::MobileAd;
    using AdEventArgs = nw::ads::AdEventArgs;
    using AdErrorEventArgs = nw::ads::AdErrorEventArgs;

    // Shared by the class for the whole run, keyed by ad unit.
    static inline std::map<std::string, std::shared_ptr<nw::ads::BannerView>> _bannerPluginsDict;
    // Being static inline, each map has one definition however many source files include this
    // header. An ad unit has one entry at most, so assigning to an existing key replaces the
    // pointer held there.
    static inline std::map<std::string, std::shared_ptr<nw::ads::InterstitialAd>> _interstitialPluginsDict;
    // The maps hold shared pointers: erasing an entry drops only the map's share, and the ad lives
    // on while another holder keeps it.
    static inline std::map<std::string, std::shared_ptr<nw::ads::RewardedAd>> _rewardedPluginsDict;
    static inline nw::Ref<AdsPlugin> _instance;

    // Called when a rewarded ad closes after its reward was earned. Nothing in the game sets it.
    std::function<void()> onCompleteRewardedVideo;
    // One flag for the whole wrapper, not one per ad unit, so units 1, 2 and 3 share it.
    bool _IsRewardedComplete = false;
    // Room for a single value per wrapper: storing a second one replaces the first.
    std::string _tempInterId;
    std::string _tempRewardedId;

    // The registered wrapper; looks one up among the loaded objects when none is. Null if none exists.
    static AdsPlugin* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The spelling is part of the published name in Bind, so correcting it there breaks whatever
    // calls it by string.
    void initiliazePlugin(bool userConsent);
    nw::ads::AdRequest CreateAdRequest();

    // Banners: one view per unit for the whole run.
    void requestBannerAd(const std::string& adUnitId, AdSize adSize, AdPosition position);
    // PelloraAdsHelper::LoadBanner ends here after hiding the rectangle and the smart banner; for
    // the smart banner it passes AdSize::SmartBanner() and the Top position.
    void loadBannerAd(const std::string& adUnitId, AdSize adSize, AdPosition position);
    void requestBannerAd();
    void RequestAdaptiveBanner(const std::string& adUnitId, AdPosition position);
    void LoadAdaptiveBanner(const std::string& adUnitId, AdPosition position);
    // Takes a position but no unit; the helper asks for BottomRight. LoadRectBanner below is the
    // form that names the unit.
    void requestRectangleAd(AdPosition position);
    void LoadRectBanner(const std::string& MediumRectAdUnitId, AdPosition position);
    void showBannerAd(const std::string& adUnitId);
    void ShowBanner(const std::string& adUnitId);
    void showMediumBannerAd(const std::string& adUnitId);
    void showRectangleAd();
    void hideBannerAd(const std::string& adUnitId);
    // The helper calls this for the smart banner before that banner is first loaded, so a unit
    // with no view yet must be accepted.
    void HideBanner(const std::string& adUnitId);
    void hideMediumRectBanner(const std::string& adUnitId);
    // Runs at the start of most helper loads and shows. On start-up it comes before the first
    // rectangle request, so it has to cope with there being no rectangle.
    void hideMediumRectAd();
    void destroyBannerAd(const std::string& adUnitId);
    void destroyBannerAd();
    void destroyRectangleAd();
    std::shared_ptr<nw::ads::BannerView> CreateBannerAd(const std::string& adUnitId, AdSize adSize,
                                                        AdPosition position);
    std::shared_ptr<nw::ads::BannerView> CreateAdaptiveBanner(const std::string& adUnitId, AdPosition position);

    // Interstitials.
    void LoadInterstitialAd(const std::string& adUnitId);
    // The helper's three interstitial calls pass false for the second argument. Having two
    // arguments, this method is not in Bind.
    void showInterstitialAd(const std::string& adUnitId, bool shouldShowAfterLoading);
    // CustomAdmanager asks this for each of its three interstitial units in turn before it tries
    // another network.
    bool IsInterstialAvailable(const std::string& adUnitId);
    void destroyInterstitialAd(const std::string& adUnitId);
    std::shared_ptr<nw::ads::InterstitialAd> CreateInterstitialAd(const std::string& adUnitId);

    // Rewarded ads.
    void LoadRewardedAd(const std::string& adUnitId);
    // Can be called without asking IsRewardedAdAvailable first, since it is published by name and
    // the helper forwards to it unchecked.
    void ShowRewardedVideo(const std::string& adUnitId);
    bool IsRewardedAdAvailable(const std::string& adUnitId);
    void destroyRewardedAd(const std::string& adUnitId);
    std::shared_ptr<nw::ads::RewardedAd> CreateRewardedAd(const std::string& adUnitID);

    // SDK event handlers.
    void HandleAdLoaded(MobileAd& sender, const AdEventArgs& args);
    // Handlers must keep the shape void(MobileAd&, const Args&), because Hook accepts nothing
    // else. Failure events carry AdErrorEventArgs in place of AdEventArgs.
    void HandleAdFailedToLoad(MobileAd& sender, const AdErrorEventArgs& args);
    void HandleAdOpened(MobileAd& sender, const AdEventArgs& args);
    void HandleAdClosed(MobileAd& sender, const AdEventArgs& args);
    void HandleAdLeftApplication(MobileAd& sender, const AdEventArgs& args);
    void HandleInterstitialLoaded(MobileAd& sender, const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(MobileAd& sender, const AdErrorEventArgs& args);
    void HandleInterstitialOpened(MobileAd& sender, const AdEventArgs& args);
    void HandleInterstitialClosed(MobileAd& sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(MobileAd& sender, const AdEventArgs& args);
    void HandleRewardedAdLoaded(MobileAd& sender, const AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(MobileAd& sender, const AdErrorEventArgs& args);
    void HandleRewardedAdOpening(MobileAd& sender, const AdEventArgs& args);
    void HandleRewardedAdFailedToShow(MobileAd& sender, const AdErrorEventArgs& args);
    // The one handler whose argument is a Reward; Hook then deduces A as Reward and accepts only
    // an AdEvent<Reward>.
    void HandleUserEarnedReward(MobileAd& sender, const nw::ads::Reward& args);
    // Earning the reward and closing the ad are separate events, and onCompleteRewardedVideo
    // depends on both, so it has to wait for this one.
    void HandleRewardedAdClosed(MobileAd& sender, const AdEventArgs& args);

    static void Bind(nw::ClassBuilder<AdsPlugin>& b) {
        using S = const std::string&;
        // The static_casts choose between overloads, which a bare member pointer cannot do.
        // destroyBannerAd is entered twice under one name, once with a unit and once without,
        // while requestBannerAd is entered only in its form without arguments.
        b.Field("_IsRewardedComplete", &AdsPlugin::_IsRewardedComplete)
            .Field("_tempInterId", &AdsPlugin::_tempInterId)
            .Field("_tempRewardedId", &AdsPlugin::_tempRewardedId)
            .Method<bool>("initiliazePlugin", &AdsPlugin::initiliazePlugin)
            .Method("requestBannerAd", static_cast<void (AdsPlugin::*)()>(&AdsPlugin::requestBannerAd))
            .Method<AdPosition>("requestRectangleAd", &AdsPlugin::requestRectangleAd)
            .Method<S>("showBannerAd", &AdsPlugin::showBannerAd)
            .Method<S>("ShowBanner", &AdsPlugin::ShowBanner)
            .Method<S>("showMediumBannerAd", &AdsPlugin::showMediumBannerAd)
            .Method("showRectangleAd", &AdsPlugin::showRectangleAd)
            .Method<S>("hideBannerAd", &AdsPlugin::hideBannerAd)
            .Method<S>("HideBanner", &AdsPlugin::HideBanner)
            .Method<S>("hideMediumRectBanner", &AdsPlugin::hideMediumRectBanner)
            .Method("hideMediumRectAd", &AdsPlugin::hideMediumRectAd)
            .Method<S>("destroyBannerAd", static_cast<void (AdsPlugin::*)(S)>(&AdsPlugin::destroyBannerAd))
            .Method("destroyBannerAd", static_cast<void (AdsPlugin::*)()>(&AdsPlugin::destroyBannerAd))
            .Method("destroyRectangleAd", &AdsPlugin::destroyRectangleAd)
            .Method<S>("LoadInterstitialAd", &AdsPlugin::LoadInterstitialAd)
            .Method<S>("IsInterstialAvailable", &AdsPlugin::IsInterstialAvailable)
            .Method<S>("destroyInterstitialAd", &AdsPlugin::destroyInterstitialAd)
            .Method<S>("LoadRewardedAd", &AdsPlugin::LoadRewardedAd)
            .Method<S>("ShowRewardedVideo", &AdsPlugin::ShowRewardedVideo)
            .Method<S>("IsRewardedAdAvailable", &AdsPlugin::IsRewardedAdAvailable)
            .Method<S>("destroyRewardedAd", &AdsPlugin::destroyRewardedAd);
    }

private:
    // The ad holds the handler for this wrapper only while it lives.
    template <typename A>
    void Hook(nw::ads::AdEvent<A>& event, void (AdsPlugin::*handler)(MobileAd&, const A&)) {
        // A is deduced from both the event and the handler, so a mismatched pair fails to compile.
        // The lambda captures a raw this, which is why this is also passed to Connect as the
        // owner: the connection must end before the wrapper is gone.
        event.Connect(this, [this, handler](MobileAd& sender, const A& args) { (this->*handler)(sender, args); });
    }
    // Static, so it can reach the three maps and _instance but none of the per-object fields.
    static void ReleaseAll();
};
