#pragma once
// The facade over the mobile-ads wrapper: names each format by its role and hands the wrapper the
// right unit from MediationSettings. Without a wrapper in the game every call does nothing.
#include "nw/Class.h"
#include "nw/MobileAds.h"

#include <string>

class PelloraAdsHelper {
    NW_STATIC_CLASS(PelloraAdsHelper)
public:
    static void Bind(nw::ClassBuilder<PelloraAdsHelper>& b);
    static void LoadAllAds();
    static void LoadSmartBanner();
    static void LoadSimpleBanner();
    static void LoadAdpativeBanner();
    static void LoadRectBanner();
    static void LoadBanner(const std::string& bannerAdUnit, nw::ads::AdSize adSize, nw::ads::AdPosition position);

    static void ShowSmartBanner();
    static void ShowSimpleBanner();
    static void ShowAdaptiveBanner();
    static void ShowBanner(const std::string& bannerAdUnit);
    static void ShowRectBanner();

    static void HideSmartBanner();
    static void HideSimpleBanner();
    static void HideAdaptiveBanner();
    static void HideBanner(const std::string& adUnit);
    static void HideMediumRectAd();
    static void HideAllBannerAds();

    static void Show_interStitialAd_1();
    static void Show_interStitialAd_2();
    static void Show_interStitialAd_3();

    static void LoadRewardedVideo1();
    static void LoadRewardedVideo2();
    static void LoadRewardedVideo3();
    static bool IsRewardedAvailable_ad1();
    static bool IsRewardedAvailable_ad2();
    static bool IsRewardedAvailable_ad3();
    static void ShowRewardedVideoAd_1();
    static void ShowRewardedVideoAd_2();
    static void ShowRewardedVideoAd_3();

private:
    // Hides the medium rectangle, then the smart banner.
    static void HideBoth();
};
