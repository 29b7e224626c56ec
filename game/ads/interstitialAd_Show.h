/*
 * Declares a component without fields whose methods take no arguments and are bound by name, so a
 * caller needs only the name.
 */
#pragma once
// Forwards button presses to the scene ad driver.
#include "nw/Component.h"

class interstitialAd_Show : public nw::Component {
    NW_COMPONENT(interstitialAd_Show, nw::Component)
public:
    void ShowInterstitialAd();
    void ShowRectBanner();
    void ShowHideRectBanner();

    // The strings are separate from the C++ identifiers, so renaming a method here does not rename
    // its binding.
    static void Bind(nw::ClassBuilder<interstitialAd_Show>& b) {
        b.Method("ShowInterstitialAd", &interstitialAd_Show::ShowInterstitialAd)
            .Method("ShowRectBanner", &interstitialAd_Show::ShowRectBanner)
            .Method("ShowHideRectBanner", &interstitialAd_Show::ShowHideRectBanner);
    }
};
