#include "engine/gfx/RenderStages.h"

#include <GLES3/gl3.h>

namespace nw::gfx {

const char* RenderStageName(RenderStage stage) {
    static constexpr std::array<const char*, kRenderStageCount> kNames{
        "gather", "shadows", "opaque", "overlay", "transparent", "effects", "upscale", "ui"};
    return kNames[static_cast<size_t>(stage)];
}

void StageClock::Enter(RenderStage stage) {
    if (!on_) return;
    Stop();
    current_ = static_cast<int>(stage);
    since_ = std::chrono::steady_clock::now();
}

void StageClock::Stop() {
    if (!on_ || current_ < 0) return;
    // The GL works behind the calls; what a pass cost is known once it has finished.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    (*out_)[static_cast<size_t>(current_)] += std::chrono::duration<double, std::milli>(now - since_).count();
    current_ = -1;
}

}  // namespace nw::gfx
