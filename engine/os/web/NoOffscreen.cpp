// The browser draws only into its page's canvas: there is no second, windowless context, so the
// shared renderer is the window's (screenshots of the page come from the browser itself).
#include "engine/os/egl/Offscreen.h"

namespace nw::gfx {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
    if (error) *error = "the browser has no offscreen drawing context (only the page's canvas)";
    return nullptr;
}

OffscreenContext::~OffscreenContext() = default;
void OffscreenContext::MakeCurrent() {}

}  // namespace nw::gfx
