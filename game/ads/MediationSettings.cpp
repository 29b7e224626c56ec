/*
 * Ties setting names to the static members of MediationSettings and fills them once per run, with
 * the bind table deciding which members the settings file can reach.
 */
#include "ads/MediationSettings.h"

#include "nw/AdSettings.h"

void MediationSettings::Bind(nw::ClassBuilder<MediationSettings>& b) {
    // A new setting needs an entry here or it keeps its C++ default, as the positions, bannerSize
    // and userConsent do.
    b.Field("testDeviceIDForMobileAds", &testDeviceIDForMobileAds)
        .Field("applicationId", &applicationId)
        .Field("smartBannerAdUnitId", &smartBannerAdUnitId)
        .Field("simpleBannerAdUnitId", &simpleBannerAdUnitId)
        .Field("adaptiveBannerAdUnit", &adaptiveBannerAdUnit)
        .Field("MediumRectAdUnitId", &MediumRectAdUnitId)
        .Field("rewardedAdUnitId1", &rewardedAdUnitId1)
        .Field("rewardedAdUnitId2", &rewardedAdUnitId2)
        .Field("rewardedAdUnitId3", &rewardedAdUnitId3)
        .Field("Interstial_ad1", &Interstial_ad1)
        .Field("Interstial_ad2", &Interstial_ad2)
        .Field("Interstial_ad3", &Interstial_ad3)
        .Field("BuiltinAdsID", &BuiltinAdsID)
        .Field("testMode", &testMode)
        .Field("rewardedPlacementId", &rewardedPlacementId)
        .Field("interstitialPlacementId", &interstitialPlacementId)
        .Field("bannerPlacementId", &bannerPlacementId)
        .Field("MediationAppId", &MediationAppId);
}
NW_REGISTER(MediationSettings)

void MediationSettings::EnsureLoaded() {
    static bool loaded = false;
    if (loaded) return;
    // Set before the settings are applied, so a failed read is not tried again and a nested call
    // returns at once.
    loaded = true;
    nw::ads::ApplyAdSettings(nw::ClassOf<MediationSettings>(), "MediationSettings", "ads run without identifiers");
}
