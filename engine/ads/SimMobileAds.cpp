/*
 * Creates banner and full-screen ad objects and answers their requests through the shared core.
 * LoadAd queues Answer, which rolls for a fill, updates the flags and raises the loaded or failed
 * event; Show and Destroy act on those flags. Ads hold the core weakly and do nothing once it is
 * gone, while a queued call holds its ad strongly until it runs or is cancelled. The network keeps
 * weak references to banners, to report which are on screen, and leaves ownership of ads to the
 * caller.
 */
#include "engine/ads/SimMobileAds.h"

#include <fmt/format.h>

namespace nw::ads {

namespace {

std::string Describe(const AdRequest& r) {
    return fmt::format("devices={} keywords={} npa={}", fmt::join(r.testDevices, ","), fmt::join(r.keywords, ","),
                       r.Extra("npa"));
}

const char* SizeName(const AdSize& s) {
    // Indexed by the numeric value of AdSize::Type, so the names must stay in the order of that
    // enum and cover its values.
    static const char* names[] = {"banner", "medium-rectangle", "iab-banner", "leaderboard", "smart", "adaptive"};
    return names[static_cast<int>(s.type)];
}

std::string Describe(const AdSize& s) { return fmt::format("{} {}x{}", SizeName(s), s.width, s.height); }

// Must be owned by a shared_ptr, since LoadAd calls shared_from_this. Visibility and loading are
// separate flags, so Show may come before or after the fill.
class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::string unit, AdSize size, AdPosition position, std::weak_ptr<SimCore> core)
        : BannerView(std::move(unit)), size(size), position(position), core_(std::move(core)) {}
    const AdSize size;
    const AdPosition position;

    void LoadAd(const AdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->Record("load", "banner", adUnitId(), Describe(request));
        core->Later(core->settings.loadDelayFrames, this, [self = shared_from_this()] { self->Answer(); });
    }
    void Show() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->Record("show", "banner", adUnitId());
        // Logged here for a hidden banner that has its ad; one still loading is logged as shown by
        // Answer.
        if (!visible_ && loaded_) core->Record("shown", "banner", adUnitId());
        visible_ = true;
    }
    void Hide() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->Record("hide", "banner", adUnitId());
        visible_ = false;
    }
    void Destroy() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        // From here on the other calls return early, and a second Destroy leaves no entry.
        destroyed_ = true;
        visible_ = false;
        core->Cancel(this);
        core->Record("destroy", "banner", adUnitId());
    }
    bool OnScreen() const { return visible_ && loaded_ && !destroyed_; }

private:
    // A failed reload leaves loaded_ as it was: a banner filled once stays on screen when its
    // second load gets no fill.
    void Answer() {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        if (core->RollFill()) {
            loaded_ = true;
            core->Record("loaded", "banner", adUnitId());
            if (visible_) core->Record("shown", "banner", adUnitId());
            OnAdLoaded.Raise(*this, {});
        } else {
            core->Record("failed", "banner", adUnitId(), core->settings.failureMessage);
            OnAdFailedToLoad.Raise(*this, {core->settings.failureMessage});
        }
    }
    std::weak_ptr<SimCore> core_;
    bool loaded_ = false, visible_ = false, destroyed_ = false;
};

// Interstitials and rewarded ads share the full-screen cycle: load, show once, close.
template <typename Base>
class SimFullScreen : public Base, public std::enable_shared_from_this<SimFullScreen<Base>> {
public:
    // A compile-time constant, so the rewarded-only branches below are discarded for
    // interstitials.
    static constexpr bool kRewarded = std::is_same_v<Base, RewardedAd>;
    SimFullScreen(std::string unit, std::weak_ptr<SimCore> core) : Base(std::move(unit)), core_(std::move(core)) {}

    const char* Kind() const { return kRewarded ? "rewarded" : "interstitial"; }

    void LoadAd(const AdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->Record("load", Kind(), this->adUnitId(), Describe(request));
        // Base depends on the template parameter, so its members are reached through this->. The
        // ad's address is the owner key that Destroy cancels.
        core->Later(core->settings.loadDelayFrames, this, [self = this->shared_from_this()] { self->Answer(); });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->Record("show", Kind(), this->adUnitId());
        auto self = this->shared_from_this();
        // An interstitial that is not ready leaves just ledger entries; a rewarded ad also raises
        // its failure event on the next frame.
        if (!loaded_) {
            core->Record("not-ready", Kind(), this->adUnitId());
            if constexpr (kRewarded)
                core->Later(1, this, [self] { self->OnAdFailedToShow.Raise(*self, {"Ad is not ready."}); });
            return;
        }
        loaded_ = false;  // an ad is shown once
        core->Record("shown", Kind(), this->adUnitId());
        core->Later(1, this, [self] { self->OnAdOpening.Raise(*self, {}); });
        // With 120 show frames the opening comes at 1, the reward at 119 and the close at 120.
        // With 0 the close moves to 2 and the reward to 1, where it still follows the opening
        // because that was queued first.
        const int close = std::max(2, core->settings.showFrames);
        core->PutOnScreen(Kind(), this->adUnitId(), &showing_, close, [self] {
            if (auto c = self->core_.lock()) c->Record("close", self->Kind(), self->adUnitId());
            self->OnAdClosed.Raise(*self, {});
        });
        // The reward belongs to the show: closing the ad early forfeits it.
        if constexpr (kRewarded) {
            if (core->settings.grantReward) {
                // Copied at the show, so a settings change while the ad is up does not alter this
                // reward.
                Reward reward{core->settings.rewardAmount, core->settings.rewardType};
                core->Later(close - 1, &showing_, [self, reward] {
                    if (auto c = self->core_.lock()) c->Record("reward", "rewarded", self->adUnitId());
                    self->OnUserEarnedReward.Raise(*self, reward);
                });
            }
        }
    }
    void Destroy() {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        destroyed_ = true;
        // A destroyed ad raises nothing more, not even the close of one still on screen: its
        // handlers may belong to a wrapper that is gone.
        core->Cancel(this);
        core->Drop(&showing_);
        core->Record("destroy", Kind(), this->adUnitId());
    }

private:
    // loaded_ is set before the event, so a handler may call Show from inside OnAdLoaded.
    void Answer() {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        if (core->RollFill()) {
            loaded_ = true;
            core->Record("loaded", Kind(), this->adUnitId());
            this->OnAdLoaded.Raise(*this, {});
        } else {
            core->Record("failed", Kind(), this->adUnitId(), core->settings.failureMessage);
            this->OnAdFailedToLoad.Raise(*this, {core->settings.failureMessage});
        }
    }
    std::weak_ptr<SimCore> core_;
    bool loaded_ = false, destroyed_ = false;
    char showing_ = 0;  // the token of its show on the screen
};

using SimInterstitial = SimFullScreen<InterstitialAd>;
using SimRewarded = SimFullScreen<RewardedAd>;

}  // namespace

SimMobileAds::SimMobileAds(uint64_t seed) : SimulatedNetwork("mobile", seed) {}

void SimMobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    core_->Record("init", "sdk", "");
    // Completion is reported a frame later, not inside this call. The callback may be empty, and
    // calling an empty std::function would throw.
    core_->Later(1, this, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(InitializationStatus{true});
    });
}

void SimMobileAds::SetiOSAppPauseOnBackground(bool pause) {
    pauseOnBackground_ = pause;
    core_->Record("option", "sdk", "", pause ? "pause-on-background" : "no-pause-on-background");
}

std::shared_ptr<BannerView> SimMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) {
    core_->Record("create", "banner", adUnitId, fmt::format("{} at {}", Describe(size), static_cast<int>(position)));
    auto banner = std::make_shared<SimBanner>(adUnitId, size, position, core_);
    // Prunes released banners at each creation, which keeps the list from growing with dead
    // entries.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimMobileAds::CreateInterstitialAd(const std::string& adUnitId) {
    core_->Record("create", "interstitial", adUnitId);
    return std::make_shared<SimInterstitial>(adUnitId, core_);
}

std::shared_ptr<RewardedAd> SimMobileAds::CreateRewardedAd(const std::string& adUnitId) {
    core_->Record("create", "rewarded", adUnitId);
    return std::make_shared<SimRewarded>(adUnitId, core_);
}

std::vector<ShownBanner> SimMobileAds::BannersOnScreen() const {
    std::vector<ShownBanner> out;
    for (const auto& w : banners_)
        if (auto b = w.lock()) {
            // Holds because CreateBannerView is the one place that fills banners_, and it makes
            // SimBanner objects.
            const auto& banner = static_cast<const SimBanner&>(*b);
            if (!banner.OnScreen()) continue;
            const AdSize& s = banner.size;
            // Smart and adaptive banners span the width; their height follows the SDK's rule for
            // a landscape phone.
            const bool spans = s.width == AdSize::FullWidth || s.type == AdSize::Type::SmartBanner;
            // A 300x250 size passes through unchanged; a full-width size with height 0 is reported
            // as width 0, height 50.
            const int height = s.height > 0 ? s.height : 50;
            out.push_back({b->adUnitId(), SizeName(s), static_cast<int>(banner.position), spans ? 0 : s.width, height});
        }
    return out;
}

// A unit appears once per banner on screen, so two banners of one unit give it twice.
std::vector<std::string> SimMobileAds::VisibleBanners() const {
    std::vector<std::string> out;
    for (const auto& w : banners_)
        if (auto b = w.lock())
            if (static_cast<const SimBanner&>(*b).OnScreen()) out.push_back(b->adUnitId());
    return out;
}

}  // namespace nw::ads
