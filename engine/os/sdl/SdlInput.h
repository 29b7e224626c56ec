#pragma once
// The window's input: SDL events into the engine's input events (engine/input/InputEvents.h).
// The window loop calls BeginFrame once a frame, before it polls, then TranslateSdlEvent for
// each event it polls and hands the result to its InputFeed (and its recording).
//
// Keys are named by their place on the keyboard (SDL scancode names, lower case), so WASD sits
// under the same fingers on every layout. The mouse moves the pointer and, while the pointer is
// locked, looks; while it is free, its left button plays a finger for the on-screen controls.
// Game controllers are opened as they are plugged in.
#include "engine/input/InputEvents.h"
#include "nw/Vector.h"

#include <SDL.h>

#include <vector>

namespace nw::input {

// Applies the pointer mode the kit asks for (relative mouse mode, cursor shown or hidden) and
// makes sure game controllers report.
void BeginFrame();
// Appends the engine's form of one SDL event to `out` (nothing for events that are not input).
// Pointer positions are scaled by `pixelsPerUnit` from window units to drawable pixels; the
// mouse's motion stays in counts. Opens and closes game controllers as they come and go.
void TranslateSdlEvent(const SDL_Event& e, Vector2 pixelsPerUnit, std::vector<InputEvent>& out);
// Translates one event and puts it into the input state at once (tests); true when it was an
// input event.
bool HandleSdlEvent(const SDL_Event& e);

}  // namespace nw::input
