#pragma once
// Shared machinery of the simulated ad networks: settings that the console can change, a
// seeded generator for fills, the ledger, and events queued for later frames. The queue runs in
// the frame loop after the frame steps, so every answer arrives on the main thread on a later
// frame than its request.
#include "engine/ads/AdLedger.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace nw::ads {

struct SimSettings {
    float fillRate = 1.0f;        // chance that a load fills, 0 to 1
    int loadDelayFrames = 30;     // frames from a load request to its answer (at least 1)
    std::string failureMessage = "No fill";
    int showFrames = 120;         // frames a full-screen ad stays up before it closes
    bool grantReward = true;      // rewarded ads earn their reward before closing
    double rewardAmount = 10;
    std::string rewardType = "coins";
};

// A full-screen ad on the screen: from its show until it closes by itself `closeFrame`, or
// earlier through its close control.
struct ShownAd {
    std::string kind;  // interstitial, rewarded or placement
    std::string unit;  // the ad unit or placement; empty for the mediation SDK's single slot
    int shownFrame = 0;
    int closeFrame = 0;
    const void* token = nullptr;
};

// A banner on the screen now. Sizes in the SDK's density-independent points; position is the
// mobile-ads anchor (top, bottom, top-left, top-right, bottom-left, bottom-right, centre) and
// width 0 means the whole screen width.
struct ShownBanner {
    std::string unit;
    std::string size;
    int position = 0;
    int width = 0, height = 50;
};

// Owned by the network; ad objects hold it weakly, so an ad outliving its network goes quiet.
class SimCore {
public:
    SimCore(std::string name, uint64_t seed);

    const std::string& name() const { return name_; }
    SimSettings settings;
    AdLedger ledger;

    int Frame() const;
    void Record(std::string op, std::string kind, std::string unit, std::string detail = {}) {
        ledger.Add(Frame(), std::move(op), std::move(kind), std::move(unit), std::move(detail));
    }
    // Whether a load fills; draws from the network's own generator.
    bool RollFill();
    // Runs fn `frames` frames from now (at least one). Calls with the same owner can be cancelled.
    void Later(int frames, const void* owner, std::function<void()> fn);
    void Cancel(const void* owner);
    void RunDue();

    // Puts a full-screen ad on the screen for `frames` frames, then runs `close` (scheduled with
    // `token` as its owner, like any other call of that show, e.g. its reward). CloseNow runs the
    // close at once and cancels the show's calls still due; Drop takes the ad off without a close.
    void PutOnScreen(std::string kind, std::string unit, const void* token, int frames, std::function<void()> close);
    bool CloseNow(const void* token);
    void Drop(const void* token);
    const std::vector<ShownAd>& onScreen() const { return onScreen_; }

private:
    struct Pending {
        int due;
        uint64_t order;
        const void* owner;
        std::function<void()> fn;
    };
    std::string name_;
    std::mt19937_64 rng_;
    std::vector<Pending> pending_;
    uint64_t order_ = 0;
    std::vector<ShownAd> onScreen_;
    std::vector<std::pair<const void*, std::function<void()>>> closes_;
};

class SimulatedNetwork : public FrameService {
public:
    SimulatedNetwork(std::string name, uint64_t seed);
    void AfterUpdate() override { core_->RunDue(); }

    SimSettings& settings() { return core_->settings; }
    AdLedger& ledger() { return core_->ledger; }
    const std::string& name() const { return core_->name(); }
    // What a player sees of this network now.
    const std::vector<ShownAd>& FullScreenOnScreen() const { return core_->onScreen(); }
    virtual std::vector<ShownBanner> BannersOnScreen() const { return {}; }
    // The close control of a full-screen ad; false when it is no longer up.
    bool CloseFullScreen(const void* token) { return core_->CloseNow(token); }

protected:
    std::shared_ptr<SimCore> core_;
};

}  // namespace nw::ads
