#pragma once
// Owns the engine's input state and drops its per-frame edges once the frame has seen them.
#include "engine/core/Engine.h"
#include "nw/Input.h"
#include "nw/UI.h"

namespace nw {

class InputService final : public FrameService {
public:
    // The current engine's input; null when no engine runs.
    static InputService* Current();

    // Pointer and touch positions are read against the screen's size, set before the engine
    // (the headless screen, the window's) and kept in step by Screen::SetResolution.
    InputService() { state.SetScreenSize({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}); }

    void EndOfFrame() override { state.EndFrame(); }
    void SceneActivated(Scene&, const std::shared_ptr<ScenePreparation>&) override { state.ForgetPointerMode(); }

    InputState state;
};

}  // namespace nw
