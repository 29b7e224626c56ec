/*
 * Holds the keys, axes, pointer and fingers that game code reads during a frame. The setters
 * record both the lasting state (held, position) and the frame's edges (down, up, delta, phase),
 * and EndFrame drops the edges. It must run once after each frame's readers, or a single press
 * would count again in the next frame.
 */
#include "nw/Input.h"

#include "engine/input/InputService.h"
#include "nw/UI.h"

#include <algorithm>
#include <cctype>

namespace nw {

std::string InputState::NormalName(std::string_view name) {
    std::string out(name);
    // The cast matters: tolower is undefined for a negative char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const InputState::Key* InputState::Find(std::string_view name) const {
    auto it = keys_.find(NormalName(name));
    return it == keys_.end() ? nullptr : &it->second;
}

bool InputState::GetKey(std::string_view name) const {
    const Key* k = Find(name);
    return k && k->held;
}

bool InputState::GetKeyDown(std::string_view name) const {
    const Key* k = Find(name);
    return k && k->down;
}

bool InputState::GetKeyUp(std::string_view name) const {
    const Key* k = Find(name);
    return k && k->up;
}

// A press and release within one frame leave both down and up set with held false, so a quick tap
// is not lost. Only presses switch gamepadInUse_, and they do so even on a key repeat.
void InputState::SetKey(std::string_view name, bool down) {
    if (down) gamepadInUse_ = NormalName(name).starts_with("pad ");
    Key& k = keys_[NormalName(name)];
    k.releaseAfterFrame = false;
    if (k.held == down) return;  // key repeat
    k.held = down;
    if (down) k.down = true;
    else k.up = true;
}

void InputState::TapKey(std::string_view name) {
    SetKey(name, true);
    // Set after SetKey, which clears the flag; a later real event for the key thus cancels the
    // automatic release.
    keys_[NormalName(name)].releaseAfterFrame = true;
}

void InputState::SetAxis(GamepadAxis axis, float value) {
    if (axis == GamepadAxis::Count) return;
    const bool trigger = axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight;
    if (!(value == value)) value = 0;  // NaN from a broken device reads as rest
    if (value > 0.5f || value < -0.5f) gamepadInUse_ = true;
    axes_[static_cast<int>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputState::TouchDown(long long id, Vector2 position) {
    // A second down for a live finger counts as a move. An ended finger is passed over, so its id
    // can begin anew in the same frame.
    for (Touch& t : touches_)
        if (t.id == id && t.phase != TouchPhase::Ended) {
            t.delta = t.delta + (position - t.position);
            t.position = position;
            return;
        }
    touches_.push_back(Touch{id, position, {}, position, TouchPhase::Began});
}

void InputState::TouchMove(long long id, Vector2 position) {
    for (Touch& t : touches_)
        if (t.id == id && t.phase != TouchPhase::Ended) {
            t.delta = t.delta + (position - t.position);
            t.position = position;
            // A finger that began this frame stays Began, so readers still see it start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            return;
        }
}

void InputState::TouchUp(long long id, Vector2 position) {
    for (Touch& t : touches_)
        if (t.id == id && t.phase != TouchPhase::Ended) {
            t.delta = t.delta + (position - t.position);
            t.position = position;
            t.phase = TouchPhase::Ended;
            return;
        }
}

void InputState::EndFrame() {
    for (auto& [name, k] : keys_) {
        // Cleared before the tap's release sets `up` again; the other way round, no frame would
        // see that release.
        k.down = k.up = false;
        if (k.releaseAfterFrame) {
            k.releaseAfterFrame = false;
            k.held = false;
            k.up = true;  // seen by the next frame
        }
    }
    pointerDelta_ = {};
    // The pointer mode lasts only while it is asked for in each frame.
    if (!pointerModeAsked_) {
        pointerLocked_ = false;
        pointerVisible_ = true;
    }
    pointerModeAsked_ = false;
    focusLost_ = false;
    // Ended fingers go first, or the loop below would turn them Stationary and keep them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.delta = {};
        t.phase = TouchPhase::Stationary;
    }
}

void InputState::Clear() {
    for (auto& [name, k] : keys_) {
        // Held keys report a release; fingers vanish without an Ended phase.
        if (k.held) k.up = true;
        k.held = k.down = k.releaseAfterFrame = false;
    }
    for (float& a : axes_) a = 0;
    pointerDelta_ = {};
    touches_.clear();
}

Vector2 InputState::screenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

InputState& Input::Current() {
    if (InputService* s = InputService::Current()) return s->state;
    static InputState idle;  // no engine: nothing ever fills it
    return idle;
}

}  // namespace nw
