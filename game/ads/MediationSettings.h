#pragma once
// Everything that names the three ad networks: unit identifiers, the service's game identifier,
// placements and test switch, the mediation key, default anchors and the consent flag. The
// publisher's values come from the "MediationSettings" object of content/ads.json, read through
// the bind table once before the first use.
#include "nw/Class.h"
#include "nw/MobileAds.h"

#include <string>

class MediationSettings {
    NW_STATIC_CLASS(MediationSettings)
public:
    static inline std::string testDeviceIDForMobileAds;
    static inline std::string applicationId;  // not read by the game; kept for the build
    static inline std::string smartBannerAdUnitId;
    static inline std::string simpleBannerAdUnitId;
    static inline std::string adaptiveBannerAdUnit;
    static inline std::string MediumRectAdUnitId;
    static inline std::string rewardedAdUnitId1, rewardedAdUnitId2, rewardedAdUnitId3;
    static inline std::string Interstial_ad1, Interstial_ad2, Interstial_ad3;
    static inline nw::ads::AdPosition adaptiveBannerAdPosition = nw::ads::AdPosition::Top;
    static inline nw::ads::AdPosition bannerPosition = nw::ads::AdPosition::Top;
    static inline nw::ads::AdSize bannerSize = nw::ads::AdSize::SmartBanner();
    static inline std::string BuiltinAdsID;
    static inline bool testMode = true;
    static inline std::string rewardedPlacementId;
    static inline std::string interstitialPlacementId;
    static inline std::string bannerPlacementId;
    static inline std::string MediationAppId;
    static inline bool userConsent = false;

    // Fills the table from content/ads.json the first time it is called; later calls do nothing.
    static void EnsureLoaded();
    // The text entries and the test switch: what content/ads.json may set.
    static void Bind(nw::ClassBuilder<MediationSettings>& b);
};
