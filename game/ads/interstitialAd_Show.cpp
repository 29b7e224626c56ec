/*
 * Each handler looks up CustomAdmanager::instance at the moment of the call and passes on one
 * request, keeping no state of its own.
 */
#include "ads/interstitialAd_Show.h"

#include "ads/CustomAdmanager.h"

NW_REGISTER(interstitialAd_Show)

// A scene without a driver simply shows no ads.
void interstitialAd_Show::ShowInterstitialAd() {
    if (CustomAdmanager* d = CustomAdmanager::instance.Get()) d->ShowAvailable_ad();
}

void interstitialAd_Show::ShowRectBanner() {
    if (CustomAdmanager* d = CustomAdmanager::instance.Get()) d->ShowRectBanner();
}

// The request passed on is for the smart banner, not a hide call.
void interstitialAd_Show::ShowHideRectBanner() {
    if (CustomAdmanager* d = CustomAdmanager::instance.Get()) d->ShowSmartBanner();
}
