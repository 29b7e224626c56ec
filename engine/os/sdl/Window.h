#pragma once
// The game in a window: SDL2 with an OpenGL ES 3.0 context, the engine on the wall clock (or on
// its fixed clock, paced to real time, when it has one), the renderer drawing each frame. Input
// events become the engine's own (engine/input/InputEvents.h): they fill the input state, press
// the canvases' controls and, when asked, go to a recording that replays headless.
#include <string>

namespace nw {

class Engine;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "Nightward";
    std::string record;  // keep every input event here, with its frame (engine/input/InputRecording.h)
    // Where the play status line goes (engine/input/PlayStatus.h): written when a file of this
    // name plus ".request" appears (and removed), and when the window closes.
    std::string status;
};

// Whether a display can be opened at all (an SDL video driver other than the dummy/offscreen).
bool DisplayAvailable(std::string* why);

// Opens the window and runs frames until it closes or the game quits. The engine's scene is
// already loaded. Returns 0, or 2 with `error` set when no window, context or recording can be made.
int RunWindow(Engine& engine, const WindowOptions& options, std::string* error);

}  // namespace nw
