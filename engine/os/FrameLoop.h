#pragma once
// Who drives the window's frames: on the desktop a loop that runs until the game ends; in a
// browser the page's animation frames, one call each (the caller's stack stays as it is, and
// what follows the call runs only on the desktop).
#include <functional>

namespace nw::os {

// Calls `frame` once a frame until it returns false.
void RunFrames(const std::function<bool()>& frame);

}  // namespace nw::os
