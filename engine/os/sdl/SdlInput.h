#pragma once
// The window's input: SDL events into the engine's input state. The window loop calls
// BeginFrame once a frame, before it polls, then HandleSdlEvent for each event it polls.
//
// Keys are named by their place on the keyboard (SDL scancode names, lower case), so WASD sits
// under the same fingers on every layout. The mouse moves the pointer and, while the pointer is
// locked, looks; while it is free, its left button plays a finger for the on-screen controls.
// Game controllers are opened as they are plugged in.
#include <SDL.h>

namespace nw::input {

// Applies the pointer mode the kit asks for (relative mouse mode, cursor shown or hidden) and
// makes sure game controllers report.
void BeginFrame();
// Puts one event into the input state; true when it was an input event.
bool HandleSdlEvent(const SDL_Event& e);

}  // namespace nw::input
