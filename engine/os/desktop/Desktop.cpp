// The desktop's answers to the questions a port answers differently (see the browser's in
// engine/os/web/): frames from a plain loop, threads of our own, a store file that is its own copy.
#include "engine/os/Device.h"
#include "engine/os/FrameLoop.h"
#include "engine/os/StoreSync.h"
#include "engine/os/Threads.h"

#include <SDL.h>

namespace nw::os {

void RunFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

bool HasThreads() { return true; }

void StoreWritten() {}

// Asked once the window is open: SDL knows its touch devices by then.
bool HasTouchScreen() { return SDL_GetNumTouchDevices() > 0; }

}  // namespace nw::os
