#pragma once
// The console commands that drive the same input as the window (they join the console's command
// table from InputConsole.cpp; docs/console.md lists them):
//   key NAME down|up|tap        a key or gamepad button by name ("w", "escape", "pad a"); tap holds
//                               it for one frame
//   look DX DY                  moves the pointer by DX, DY pixels (y down), as the mouse does
//   stick left|right X Y        holds a gamepad stick at X, Y (-1..1, y up); 0 0 lets go
//   touch ID down|move|up X Y   a finger at screen pixel X, Y
#include <string>
#include <string_view>

namespace nw::input {

// Whether the window can ever press a key of this name (any case): the keyboard's keys as the
// window names them, mouse buttons ("mouse left", "mouse 4") and gamepad buttons ("pad a").
bool IsInputName(std::string_view name);

}  // namespace nw::input
