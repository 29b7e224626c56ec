// Stand-ins for the input module's window hooks until it is linked in: its definitions, when
// present, take precedence over these weak ones.
#include <SDL.h>

namespace nw::input {
__attribute__((weak)) void BeginFrame() {}
__attribute__((weak)) bool HandleSdlEvent(const SDL_Event&) { return false; }
}  // namespace nw::input
