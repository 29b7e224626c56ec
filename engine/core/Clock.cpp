/*
 * Moves the frame times forward by a fixed duration or by the steady clock, and adds the scaled
 * time to what physics owes.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace nw {

void Clock::Configure(bool virtualClock, double fps) {
    virtual_ = virtualClock;
    // A rate below 1 or not finite falls back to 60 frames a second.
    frameDuration_ = std::isfinite(fps) && fps >= 1 ? 1.0 / fps : 1.0 / 60;
    start_ = last_ = std::chrono::steady_clock::now();
}

void Clock::Advance() {
    double real;
    if (virtual_) {
        real = frameDuration_;
        realtime += real;
    } else {
        auto now = std::chrono::steady_clock::now();
        real = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        realtime = std::chrono::duration<double>(now - start_).count();
    }
    // Caps the deltas only: a stall of 2 s gives 1/3, while wall-clock `realtime` moves the full 2
    // s.
    real = std::min(real, static_cast<double>(kMaximumDelta));
    unscaledDeltaTime = static_cast<float>(real);
    deltaTime = static_cast<float>(real * timeScale);
    time += deltaTime;
    unscaledTime += real;
    // The steps owed never exceed one frame's allowance; a non-finite scale owes none.
    if (std::isfinite(deltaTime))
        fixedAccumulator = std::min(fixedAccumulator + deltaTime, static_cast<double>(kMaximumFixedTime));
    ++frameCount;
}

}  // namespace nw
