#pragma once
// The game in a window: SDL2 with an OpenGL ES 3.0 context, the engine on the wall clock, the
// renderer drawing each frame, pointer and touch presses on the canvases' controls. Input events
// go to nw::input (engine/os/sdl/SdlInput.h) as well.
#include <string>

namespace nw {

class Engine;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "Nightward";
};

// Whether a display can be opened at all (an SDL video driver other than the dummy/offscreen).
bool DisplayAvailable(std::string* why);

// Opens the window and runs frames until it closes or the game quits. The engine's scene is
// already loaded. Returns 0, or 2 with `error` set when no window or context can be made.
int RunWindow(Engine& engine, const WindowOptions& options, std::string* error);

}  // namespace nw
