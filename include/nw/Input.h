#pragma once
// The player's input as the kits read it: keys and gamepad buttons by name, the pointer, the
// gamepad's sticks and the touches on the screen. The engine fills it (from the window's events or
// the console's key and look commands) before each frame; a key's "down" and "up" hold for the one
// frame that follows the change, and the pointer's delta is what moved since the last frame.
//
// Key names are lower case: "w", "up", "e", "escape", "left shift", "f11"; gamepad buttons are
// "pad a", "pad b", "pad x", "pad y", "pad start", "pad back", "pad leftshoulder", ...
#include "nw/Vector.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nw {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    long long id = 0;
    Vector2 position{};  // screen pixels, origin at the top left
    Vector2 delta{};     // moved since the last frame
    Vector2 start{};     // where it went down
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // --- reading (kits, tests) ---
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    // Sticks -1..1 (y up is positive), triggers 0..1.
    float GetAxis(GamepadAxis axis) const { return axes_[static_cast<int>(axis)]; }
    Vector2 pointerPosition() const { return pointerPosition_; }
    Vector2 pointerDelta() const { return pointerDelta_; }
    // Touches this frame, including the ones that ended since the last frame.
    const std::vector<Touch>& touches() const { return touches_; }
    // The screen the pointer and touches are measured on: the Screen's size, kept nowhere else.
    Vector2 screenSize() const;
    // The last key, button or stick the player used was on a gamepad.
    bool gamepadInUse() const { return gamepadInUse_; }
    // The window lost the player's attention since the last frame (the kit pauses on it).
    bool focusLost() const { return focusLost_; }
    // The screen takes fingers: the platform said so, or a finger came. The touch kit draws its
    // controls only then.
    bool touchScreen() const { return touchScreen_; }
    void SetTouchScreen(bool yes) { touchScreen_ = yes; }

    // What the kit wants of the pointer: locked (hidden, only deltas) while the player looks
    // around, free and shown while a menu is open. The window applies it. A mode holds while
    // someone asks for it every frame: a frame that asks nothing (a menu scene, no player) frees
    // and shows the pointer, so no screen is left with a pointer it cannot use.
    bool pointerLocked() const { return pointerLocked_; }
    bool pointerVisible() const { return pointerVisible_; }
    void SetPointerMode(bool locked, bool visible) {
        pointerLocked_ = locked;
        pointerVisible_ = visible;
        pointerModeAsked_ = true;
    }
    // A new scene came: what the old one asked of the pointer no longer holds.
    void ForgetPointerMode() { pointerModeAsked_ = false; }

    // --- filling (engine: window events, console) ---
    void SetKey(std::string_view name, bool down);
    // Down now and up again after the next frame, so one frame sees it held.
    void TapKey(std::string_view name);
    void SetAxis(GamepadAxis axis, float value);
    void MovePointer(Vector2 position) {
        pointerPosition_ = position;
        gamepadInUse_ = false;
    }
    void AddPointerDelta(Vector2 delta) { pointerDelta_ = pointerDelta_ + delta; }
    void TouchDown(long long id, Vector2 position);
    void TouchMove(long long id, Vector2 position);
    void TouchUp(long long id, Vector2 position);
    // After a frame has seen the input: edges, deltas and ended touches are dropped, pending
    // taps released.
    void EndFrame();
    // Everything released (focus lost, scene tests).
    void Clear();
    // Everything released, and focusLost() true for the next frame.
    void LoseFocus() {
        Clear();
        focusLost_ = true;
    }

    static std::string NormalName(std::string_view name);

private:
    struct Key {
        bool held = false;
        bool down = false;  // went down since the last frame
        bool up = false;
        bool releaseAfterFrame = false;
    };
    const Key* Find(std::string_view name) const;
    std::unordered_map<std::string, Key> keys_;
    float axes_[static_cast<int>(GamepadAxis::Count)] = {};
    Vector2 pointerPosition_{};
    Vector2 pointerDelta_{};
    std::vector<Touch> touches_;
    bool pointerLocked_ = false;
    bool pointerVisible_ = true;
    bool pointerModeAsked_ = false;  // this frame
    bool focusLost_ = false;
    bool gamepadInUse_ = false;
    bool touchScreen_ = false;
};

namespace Input {
// The running engine's input; a standalone state (never filled) when no engine runs.
InputState& Current();
inline bool GetKey(std::string_view name) { return Current().GetKey(name); }
inline bool GetKeyDown(std::string_view name) { return Current().GetKeyDown(name); }
inline bool GetKeyUp(std::string_view name) { return Current().GetKeyUp(name); }
}  // namespace Input

}  // namespace nw
