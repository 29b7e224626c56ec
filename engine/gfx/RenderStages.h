#pragma once
// The frame's passes, in drawing order, each with a clock of its own so that a slower frame shows
// in which pass it lost the time. The clocks wait for the GL to finish each pass, so they run
// only when asked for (benchmarks), never in play.
#include <array>
#include <chrono>

namespace nw::gfx {

enum class RenderStage {
    Gather,       // what is drawn: cameras, meshes, lights
    Shadows,      // the shadow maps
    Opaque,       // solid surfaces, nearest first
    Overlay,      // lines, 3D text, particles
    Transparent,  // see-through surfaces, farthest first
    Effects,      // the cameras' image effects (the bloom)
    Upscale,      // the picture scaled to the output
    Ui,           // the canvases
};
inline constexpr int kRenderStageCount = 8;

const char* RenderStageName(RenderStage stage);

using StageTimes = std::array<double, kRenderStageCount>;  // milliseconds per stage

// Adds the time from one Enter to the next to the stage that was entered.
class StageClock {
public:
    StageClock(bool on, StageTimes* out) : on_(on), out_(out) {}
    void Enter(RenderStage stage);
    void Stop();

private:
    bool on_;
    StageTimes* out_;
    int current_ = -1;
    std::chrono::steady_clock::time_point since_;
};

}  // namespace nw::gfx
