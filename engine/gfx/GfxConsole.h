#pragma once
// Console commands for pictures (they join the console's command table from GfxConsole.cpp):
//   screenshot PATH             write the current frame as a PNG (headless: drawn offscreen now,
//                               at the screen's size)
//   expect-drawn-at X Y NAME    the object drawn at pixel (X, Y) from the top left is named NAME
//                               ("nothing" for none)
#include <string>
#include <vector>

namespace nw::gfx {

// Runs one; false with `error` set when it is malformed or cannot run, or (with expectFailed
// set) when an expectation does not hold. Printed text goes to `output`.
bool HandleGfxCommand(const std::vector<std::string>& words, std::string* error, std::string* output,
                      bool* expectFailed);

}  // namespace nw::gfx
