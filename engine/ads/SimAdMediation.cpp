/*
 * Plays the part of an ad mediation SDK, answering each accepted load some frames later with a
 * fill roll and recording requests and outcomes through core_. Interstitial and rewarded ads go
 * from loading to ready, and showing one uses it up. The rewarded ad is loaded by Init and again
 * after each close, while the game asks for interstitials and banners itself. The banner has
 * separate loaded and displayed flags, so loading and displaying may come in either order. Init
 * has to come first: until then those requests fail at once.
 */
#include "engine/ads/SimAdMediation.h"

#include "nw/MobileAds.h"

#include <algorithm>

namespace nw::ads {

namespace {
const char* SizeName(MediationBannerSize s) {
    switch (s) {
        case MediationBannerSize::Banner: return "banner";
        case MediationBannerSize::Large: return "large";
        case MediationBannerSize::Rectangle: return "rectangle";
        case MediationBannerSize::Smart: return "smart";
    }
    // Reached only for a value outside the enumerators above.
    return "banner";
}
const char* kNotInitialised = "Not initialised";
}  // namespace

SimAdMediation::SimAdMediation(uint64_t seed) : SimulatedNetwork("mediation", seed) {}

void SimAdMediation::Init(const std::string& appKey, const std::vector<MediationAdUnit>& adUnits) {
    std::string units;
    for (MediationAdUnit u : adUnits) {
        // Indexed by the enumerator's value, so the order must match MediationAdUnit. Rewarded
        // video plus banner gives "rewarded-video,banner" in the log.
        static const char* names[] = {"rewarded-video", "interstitial", "offerwall", "banner"};
        units += (units.empty() ? "" : ",") + std::string(names[static_cast<int>(u)]);
    }
    core_->Record("init", "sdk", appKey, units);
    // A repeated call is recorded but changes nothing else, so ad units named only in a later call
    // have no effect.
    if (initialized_) return;
    initialized_ = true;
    rewardedUnit_ = std::find(adUnits.begin(), adUnits.end(), MediationAdUnit::RewardedVideo) != adUnits.end();
    if (rewardedUnit_) LoadRewarded();
}

void SimAdMediation::LoadRewarded() {
    // At most one rewarded ad is on its way or held; a further call returns without a log entry.
    if (rewardedLoading_ || rewardedReady_) return;
    rewardedLoading_ = true;
    core_->Record("load", "rewarded", "");
    // The member's address is the tag of the delayed call, the same kind of tag that LoadBanner
    // passes to Cancel.
    core_->Later(core_->settings.loadDelayFrames, &rewardedReady_, [this] {
        rewardedLoading_ = false;
        rewardedReady_ = core_->RollFill();
        core_->Record(rewardedReady_ ? "loaded" : "failed", "rewarded", "",
                      rewardedReady_ ? "" : core_->settings.failureMessage);
    });
}

void SimAdMediation::LoadBanner(MediationBannerSize size, MediationBannerPosition position) {
    const std::string description =
        std::string(SizeName(size)) + (position == MediationBannerPosition::Top ? " top" : " bottom");
    core_->Record("load", "banner", description);
    // One banner slot: a new load replaces the banner held so far.
    core_->Cancel(&bannerGeneration_);
    ++bannerGeneration_;
    bannerLoaded_ = false;
    bannerDescription_ = description;
    // This failure is recorded within the call itself, without the load delay. The earlier banner
    // has already been given up by then.
    if (!initialized_) {
        core_->Record("failed", "banner", description, kNotInitialised);
        return;
    }
    // The description is captured by value, so the log lines name the load they answer.
    core_->Later(core_->settings.loadDelayFrames, &bannerGeneration_, [this, description] {
        if (!core_->RollFill()) {
            core_->Record("failed", "banner", description, core_->settings.failureMessage);
            return;
        }
        bannerLoaded_ = true;
        core_->Record("loaded", "banner", description);
        // When DisplayBanner came before the answer, the banner appears now, so "shown" is
        // recorded here.
        if (bannerDisplayed_) core_->Record("shown", "banner", description);
    });
}

void SimAdMediation::DisplayBanner() {
    core_->Record("show", "banner", bannerDescription_);
    // Must run before the flag is set: "shown" is recorded only when a loaded banner goes from
    // hidden to displayed, not on repeated calls.
    if (!bannerDisplayed_ && bannerLoaded_) core_->Record("shown", "banner", bannerDescription_);
    bannerDisplayed_ = true;
}

std::vector<ShownBanner> SimAdMediation::BannersOnScreen() const {
    if (!bannerOnScreen()) return {};
    // Size and place are read back from the description LoadBanner stored: "rectangle bottom"
    // gives a 300 by 250 banner at the bottom right, "smart top" one of 320 by 50 at the top.
    const bool rectangle = bannerDescription_.starts_with("rectangle");
    const bool top = bannerDescription_.ends_with(" top");
    const int position = static_cast<int>(top ? AdPosition::Top : rectangle ? AdPosition::BottomRight : AdPosition::Bottom);
    return {{bannerDescription_, bannerDescription_.substr(0, bannerDescription_.find(' ')), position,
             rectangle ? 300 : 320, rectangle ? 250 : 50}};
}

void SimAdMediation::HideBanner() {
    core_->Record("hide", "banner", bannerDescription_);
    // The banner stays loaded, so DisplayBanner can bring it back without a new load.
    bannerDisplayed_ = false;
}

void SimAdMediation::LoadInterstitial() {
    // Recorded ahead of the checks, so the count of load requests includes those that fail or are
    // ignored below.
    core_->Record("load", "interstitial", "");
    if (!initialized_) {
        core_->Record("failed", "interstitial", "", kNotInitialised);
        return;
    }
    // A request made while an ad is loading or ready gets no answer of its own.
    if (interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    core_->Later(core_->settings.loadDelayFrames, &interstitialReady_, [this] {
        interstitialLoading_ = false;
        interstitialReady_ = core_->RollFill();
        core_->Record(interstitialReady_ ? "loaded" : "failed", "interstitial", "",
                      interstitialReady_ ? "" : core_->settings.failureMessage);
    });
}

void SimAdMediation::ShowInterstitial() {
    core_->Record("show", "interstitial", "");
    if (!interstitialReady_) {
        core_->Record("not-ready", "interstitial", "");
        return;
    }
    // The ad is used up by showing it; another Show before the next successful load records
    // "not-ready".
    interstitialReady_ = false;
    core_->Record("shown", "interstitial", "");
    core_->PutOnScreen("interstitial", "", &interstitialShowing_, std::max(2, core_->settings.showFrames),
                       [this] { core_->Record("close", "interstitial", ""); });
}

void SimAdMediation::ShowRewardedVideo() {
    core_->Record("show", "rewarded", "");
    if (!rewardedReady_) {
        core_->Record("not-ready", "rewarded", "");
        return;
    }
    rewardedReady_ = false;
    core_->Record("shown", "rewarded", "");
    // At least 2 frames even when showFrames is 0, which leaves the reward below a delay of at
    // least 1 frame and still one frame less than the close.
    const int close = std::max(2, core_->settings.showFrames);
    // Closing starts the next load, which LoadRewarded accepts because rewardedReady_ was cleared
    // above.
    core_->PutOnScreen("rewarded", "", &rewardedShowing_, close, [this] {
        core_->Record("close", "rewarded", "");
        LoadRewarded();
    });
    // The reward is timed one frame before the ad closes by itself: with showFrames at 120 it is
    // due after 119 frames.
    if (core_->settings.grantReward)
        core_->Later(close - 1, &rewardedShowing_, [this] { core_->Record("reward", "rewarded", ""); });
}

}  // namespace nw::ads
