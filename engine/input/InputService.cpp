/*
 * Registers, during static initialisation, a factory that gives an engine its InputService, and
 * looks up the current engine's one.
 */
#include "engine/input/InputService.h"

#include <memory>

namespace nw {

namespace {
const bool kRegistered = [] {
    Engine::RegisterStandardService(
        [](Engine&) -> std::unique_ptr<FrameService> { return std::make_unique<InputService>(); });
    return true;
}();
}  // namespace

InputService* InputService::Current() {
    (void)kRegistered;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<InputService>() : nullptr;
}

}  // namespace nw
