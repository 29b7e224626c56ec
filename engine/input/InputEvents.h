#pragma once
// One input event as the engine takes it, whatever made it: the window's OS events, or a recorded
// play read back. Keys and buttons by name, the pointer and fingers in drawable pixels from the
// top left. An InputFeed puts events into the engine's input state and presses the canvases'
// controls; the window and the replay share it, so a recorded play replays exactly.
#include "engine/input/PointerPresses.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace nw {

struct InputEvent {
    enum class Kind { Key, Motion, Button, FingerDown, FingerMove, FingerUp, Axis, Focus, Resize };
    Kind kind = Kind::Key;
    std::string name;       // Key, Button: the key's name ("w", "mouse left", "pad a")
    bool down = false;      // Key, Button: pressed; Focus: gained; Motion: the left button held
    float x = 0, y = 0;     // the pointer or finger; Axis: x is the value; Resize: the size
    float dx = 0, dy = 0;   // Motion: moved since the last motion
    long long id = 0;       // FingerDown/Move/Up: the finger; Axis: the GamepadAxis
};

// "FRAME KIND ..." lines, one event each; the replay reads them back.
std::string FormatInputEvent(long long frame, const InputEvent& e);
// False with `error` set when the line is not one FormatInputEvent writes.
bool ParseInputEvent(std::string_view line, long long* frame, InputEvent* e, std::string* error);

class InputFeed {
public:
    // Into the current engine's input; a left click or a finger on the canvases presses their
    // controls (laid out afresh, so a press never meets objects a scene load took away).
    void Apply(const InputEvent& e);

private:
    PointerPresses presses_;
};

}  // namespace nw
