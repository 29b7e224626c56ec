#pragma once
// The frame clock: a virtual clock (a fixed real delta per frame, for headless runs and tests, so
// every run repeats exactly) or the wall clock.
#include <chrono>

namespace nw {

class Clock {
public:
    static constexpr float kFixedDelta = 0.02f;
    static constexpr float kMaximumDelta = 1.0f / 3.0f;  // a stall never turns into a long jump
    // Scaled time that one frame may owe the physics steps (17 steps): a longest frame at time
    // scale 1 plus the part-step left from before, so only a larger time scale meets the cap, and
    // then the simulation slows down instead of stepping for ever.
    static constexpr float kMaximumFixedTime = kMaximumDelta + kFixedDelta;

    void Configure(bool virtualClock, double fps);
    // Advances to the next frame.
    void Advance();

    float timeScale = 1;
    float deltaTime = 0;          // scaled; fixedDeltaTime while physics steps run
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;          // since start-up
    int frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;

    bool isVirtual() const { return virtual_; }
    double frameDuration() const { return frameDuration_; }

private:
    bool virtual_ = true;
    double frameDuration_ = 1.0 / 60;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_ = start_;
};

}  // namespace nw
