#pragma once
// The scene ad driver: starts the three networks when it is created, schedules the delayed loads
// and offers the cross-network shows (first available interstitial or rewarded ad), the banner
// switches and the direct operations of the engine's ad service and the ad-mediation SDK.
#include "nw/AdService.h"
#include "nw/Component.h"

class CustomAdmanager : public nw::Component, public nw::ads::AdServiceListener {
    NW_COMPONENT(CustomAdmanager, nw::Component)
public:
    // The driver callers use: the first live one.
    static inline nw::Ref<CustomAdmanager> instance;

    void Awake() override;

    void ShowAvailable_ad();
    void ShowAvailableRewardAds();
    void ShowSmartBanner();
    void ShowRectBanner();

    void ShowBuiltin_Banner();
    void hideBuiltinBanner();
    void ShowBuiltinInterstitial();
    void ShowBuiltinRewardedVideo();

    void LoadMediationBanner();
    void LoadMediationRectangleBanner();
    void LoadMediationIntestitial();
    void ShowMediationBanner();
    void ShowMediationRectangleBanner();
    void hideMediationBanner();
    void ShowMediationInterstitialAd();
    void ShowMediationRewardedVideoAd();

    void LoadNextScene();
    void LoadPrviousScene();

    // The engine ad service's callbacks: nothing to do here.
    void OnAdsReady(const std::string&) override {}
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string&) override {}
    void OnAdsDidFinish(const std::string&, nw::ads::ShowResult) override {}

    static void Bind(nw::ClassBuilder<CustomAdmanager>& b) {
        b.Method("ShowAvailable_ad", &CustomAdmanager::ShowAvailable_ad)
            .Method("ShowAvailableRewardAds", &CustomAdmanager::ShowAvailableRewardAds)
            .Method("ShowSmartBanner", &CustomAdmanager::ShowSmartBanner)
            .Method("ShowRectBanner", &CustomAdmanager::ShowRectBanner)
            .Method("ShowBuiltin_Banner", &CustomAdmanager::ShowBuiltin_Banner)
            .Method("hideBuiltinBanner", &CustomAdmanager::hideBuiltinBanner)
            .Method("ShowBuiltinInterstitial", &CustomAdmanager::ShowBuiltinInterstitial)
            .Method("ShowBuiltinRewardedVideo", &CustomAdmanager::ShowBuiltinRewardedVideo)
            .Method("LoadMediationBanner", &CustomAdmanager::LoadMediationBanner)
            .Method("LoadMediationRectangleBanner", &CustomAdmanager::LoadMediationRectangleBanner)
            .Method("LoadMediationIntestitial", &CustomAdmanager::LoadMediationIntestitial)
            .Method("ShowMediationBanner", &CustomAdmanager::ShowMediationBanner)
            .Method("ShowMediationRectangleBanner", &CustomAdmanager::ShowMediationRectangleBanner)
            .Method("hideMediationBanner", &CustomAdmanager::hideMediationBanner)
            .Method("ShowMediationInterstitialAd", &CustomAdmanager::ShowMediationInterstitialAd)
            .Method("ShowMediationRewardedVideoAd", &CustomAdmanager::ShowMediationRewardedVideoAd)
            .Method("LoadNextScene", &CustomAdmanager::LoadNextScene)
            .Method("LoadPrviousScene", &CustomAdmanager::LoadPrviousScene);
    }
};
