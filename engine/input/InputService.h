#pragma once
// Owns the engine's input state and drops its per-frame edges once the frame has seen them.
#include "engine/core/Engine.h"
#include "nw/Input.h"

namespace nw {

class InputService final : public FrameService {
public:
    // The current engine's input; null when no engine runs.
    static InputService* Current();

    void EndOfFrame() override { state.EndFrame(); }
    void SceneActivated(Scene&, const std::shared_ptr<ScenePreparation>&) override { state.ForgetPointerMode(); }

    InputState state;
};

}  // namespace nw
