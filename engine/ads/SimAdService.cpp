/*
 * Runs video placements and one banner slot against the shared core. Requests are written to the
 * ledger and their answers queued with Later, so loads finish and events are raised on a later
 * frame. A placement cycles from load to ready, shown and closed, and the close starts the next
 * load; a failed load is not retried. The banner keeps its own flags and its own owner key, so it
 * can be cancelled without touching the placements. The placement list must be filled before the
 * first Initialize, which starts the loads.
 */
#include "engine/ads/SimAdService.h"

#include "nw/MobileAds.h"

#include <algorithm>

namespace nw::ads {

SimAdService::SimAdService(uint64_t seed) : SimulatedNetwork("service", seed) {}

bool SimAdService::Known(const std::string& placementId) const {
    return std::find(placements.begin(), placements.end(), placementId) != placements.end();
}

void SimAdService::Initialize(const std::string& gameId, bool testMode) {
    core_->Record("init", "service", gameId, testMode ? "test" : "live");
    // A repeated call is logged but neither reloads nor changes the test mode.
    if (initialized_) return;
    initialized_ = true;
    testMode_ = testMode;
    for (const std::string& p : placements) StartLoad(p);
}

void SimAdService::StartLoad(const std::string& placementId) {
    core_->Record("load", "placement", placementId);
    core_->Later(core_->settings.loadDelayFrames, this, [this, placementId] {
        // Checked when the answer falls due; this branch does not draw from the generator.
        if (!testMode_) {
            const std::string message = "The simulated ad service serves test ads only";
            core_->Record("failed", "placement", placementId, message);
            OnAdsDidError.Raise(message);
        } else if (core_->RollFill()) {
            // Set before the event so that a handler can show the placement at once.
            ready_[placementId] = true;
            core_->Record("loaded", "placement", placementId);
            OnAdsReady.Raise(placementId);
        } else {
            core_->Record("failed", "placement", placementId, core_->settings.failureMessage);
            OnAdsDidError.Raise(core_->settings.failureMessage);
        }
    });
}

// The emptiness test comes first because front() on an empty vector is undefined.
bool SimAdService::IsReady() const { return !placements.empty() && IsReady(placements.front()); }

bool SimAdService::IsReady(const std::string& placementId) const {
    auto it = ready_.find(placementId);
    return it != ready_.end() && it->second;
}

void SimAdService::Show(const std::string& placementId) {
    core_->Record("show", "placement", placementId);
    if (!IsReady(placementId)) {
        core_->Record("not-ready", "placement", placementId);
        core_->Later(1, this, [this, placementId] { OnAdsDidFinish.Raise(placementId, ShowResult::Failed); });
        return;
    }
    ready_[placementId] = false;
    core_->Record("shown", "placement", placementId);
    core_->Later(1, this, [this, placementId] { OnAdsDidStart.Raise(placementId); });
    // At least 2 frames, so the start event of frame 1 precedes the timed close even with
    // showFrames at 0. The map never moves its nodes, which keeps the token address stable.
    core_->PutOnScreen("placement", placementId, &showing_[placementId], std::max(2, core_->settings.showFrames),
                       [this, placementId] {
                           core_->Record("close", "placement", placementId);
                           OnAdsDidFinish.Raise(placementId, ShowResult::Finished);
                           StartLoad(placementId);
                       });
}

void SimAdService::ShowBanner(const std::string& placementId) {
    core_->Record("show", "banner", placementId);
    if (!initialized_ || !Known(placementId)) {
        const std::string message = initialized_ ? "No placement named " + placementId : "Not initialised";
        core_->Record("failed", "banner", placementId, message);
        core_->Later(1, this, [this, message] { OnAdsDidError.Raise(message); });
        return;
    }
    if (bannerPlacement_ != placementId) {
        bannerPlacement_ = placementId;
        bannerLoaded_ = bannerLoading_ = false;
    }
    // Remembers the wish while loading; the answer below then puts the banner up.
    bannerVisible_ = true;
    if (bannerLoaded_) {
        core_->Record("shown", "banner", placementId);
        return;
    }
    if (bannerLoading_) return;
    bannerLoading_ = true;
    core_->Record("load", "banner", placementId);
    core_->Later(core_->settings.loadDelayFrames, &bannerPlacement_, [this, placementId] {
        bannerLoading_ = false;
        if (!testMode_ || !core_->RollFill()) {
            const std::string message = testMode_ ? core_->settings.failureMessage
                                                  : "The simulated ad service serves test ads only";
            core_->Record("failed", "banner", placementId, message);
            OnAdsDidError.Raise(message);
            return;
        }
        bannerLoaded_ = true;
        core_->Record("loaded", "banner", placementId);
        if (bannerVisible_) core_->Record("shown", "banner", placementId);
    });
}

std::vector<ShownBanner> SimAdService::BannersOnScreen() const {
    if (!bannerOnScreen()) return {};
    return {{bannerPlacement_, "banner", static_cast<int>(AdPosition::Bottom), 320, 50}};
}

void SimAdService::HideBanner(bool destroy) {
    // Logged before the name is cleared. A plain hide keeps a loaded banner, so the next
    // ShowBanner for it shows at once; destroy also cancels a load still due.
    core_->Record(destroy ? "destroy" : "hide", "banner", bannerPlacement_);
    bannerVisible_ = false;
    if (destroy) {
        core_->Cancel(&bannerPlacement_);
        bannerLoaded_ = bannerLoading_ = false;
        bannerPlacement_.clear();
    }
}

}  // namespace nw::ads
