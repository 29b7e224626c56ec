/*
 * Drives the simulated networks by frame count: Later queues a call with its due frame and RunDue
 * runs those that have come due. Randomness is used for fills alone.
 */
#include "engine/ads/SimulatedNetwork.h"

#include "engine/core/PortableDraws.h"

#include <algorithm>

namespace nw::ads {

SimCore::SimCore(std::string name, uint64_t seed) : name_(std::move(name)) {
    // Each network draws from its own stream so that one network's traffic never shifts another's.
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                      static_cast<uint32_t>(std::hash<std::string>{}(name_))};
    rng_.seed(seq);
}

int SimCore::Frame() const {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().frameCount : 0;
}

bool SimCore::RollFill() {
    // Rates at the ends skip the draw and leave the generator where it was.
    if (settings.fillRate >= 1.0f) return true;
    if (settings.fillRate <= 0.0f) return false;
    return DrawUnit(rng_) < settings.fillRate;
}

void SimCore::Later(int frames, const void* owner, std::function<void()> fn) {
    // order_ keeps calls due on the same frame in the order they were queued.
    pending_.push_back({Frame() + std::max(1, frames), order_++, owner, std::move(fn)});
}

void SimCore::Cancel(const void* owner) {
    std::erase_if(pending_, [owner](const Pending& p) { return p.owner == owner; });
}

void SimCore::RunDue() {
    const int now = Frame();
    // One at a time, oldest first: a call may queue or cancel others.
    for (;;) {
        auto it = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (it == pending_.end() || it->due > now) return;
        // Moved out and erased before the call, since fn may change pending_ and invalidate the
        // iterator. Whatever it queues is due next frame at the earliest.
        auto fn = std::move(it->fn);
        pending_.erase(it);
        fn();
    }
}

SimulatedNetwork::SimulatedNetwork(std::string name, uint64_t seed)
    : core_(std::make_shared<SimCore>(std::move(name), seed)) {}

}  // namespace nw::ads
