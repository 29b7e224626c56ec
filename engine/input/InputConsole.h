#pragma once
// Console commands that drive the same input as the window:
//   key NAME down|up|tap     a key or gamepad button by name ("w", "escape", "pad a"); tap holds it
//                            for one frame
//   look DX DY               moves the pointer by DX, DY pixels (y down), as the mouse does
//   stick left|right X Y     holds a gamepad stick at X, Y (-1..1, y up); 0 0 lets go
//   touch ID down|move|up X Y   a finger at screen pixel X, Y
#include <string>
#include <vector>

namespace nw::input {

// Whether the first word names one of the commands above.
bool IsInputCommand(const std::vector<std::string>& words);
// Runs one of them. Returns false with `error` set when the command is malformed.
bool HandleInputCommand(const std::vector<std::string>& words, std::string* error);

}  // namespace nw::input
