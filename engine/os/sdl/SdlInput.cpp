#include "engine/os/sdl/SdlInput.h"

#include "nw/Input.h"
#include "nw/UI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nw::input {

namespace {

// The look's pointer movement for one count of the mouse.
constexpr float kLookPerCount = 0.25f;

struct Devices {
    std::vector<SDL_GameController*> controllers;
    bool controllerSystem = false;
    int appliedLock = -1;  // relative mouse mode last set: -1 not yet
    int appliedCursor = -1;
};
Devices& D() {
    static Devices d;
    return d;
}

GamepadAxis AxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::TriggerRight;
    default: return GamepadAxis::Count;
    }
}

float AxisValue(GamepadAxis axis, Sint16 raw) {
    float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    // SDL's sticks point down for positive y; the kit's point up.
    if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
    return v;
}

std::string KeyName(const SDL_Keysym& k) {
    const char* name = SDL_GetScancodeName(k.scancode);
    if (name && *name) return InputState::NormalName(name);
    return InputState::NormalName(SDL_GetKeyName(k.sym));
}

std::string MouseButtonName(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return "mouse left";
    case SDL_BUTTON_RIGHT: return "mouse right";
    case SDL_BUTTON_MIDDLE: return "mouse middle";
    default: return "mouse " + std::to_string(button);
    }
}

void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (c && std::find(D().controllers.begin(), D().controllers.end(), c) == D().controllers.end())
        D().controllers.push_back(c);
}

// True when it was one of ours.
bool CloseController(SDL_JoystickID id) {
    auto& list = D().controllers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        list.erase(it);
        return true;
    }
    return false;
}

}  // namespace

void BeginFrame() {
    Devices& d = D();
    if (!d.controllerSystem) {
        // Opens the pads already plugged in through their "added" events.
        d.controllerSystem = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    InputState& in = Input::Current();
    const int lock = in.pointerLocked() ? 1 : 0;
    // A browser lets go of the lock by itself (a page covering the game, the player's Escape):
    // asked again, it locks at the next click.
    const bool lost = lock && d.appliedLock == 1 && !SDL_GetRelativeMouseMode();
    if ((lock != d.appliedLock || lost) && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        d.appliedLock = lock;
    }
    const int cursor = in.pointerVisible() && !in.pointerLocked() ? 1 : 0;
    if (cursor != d.appliedCursor && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
        d.appliedCursor = cursor;
    }
}

void TranslateSdlEvent(const SDL_Event& e, Vector2 pixelsPerUnit, std::vector<InputEvent>& out) {
    auto pixels = [&](int x, int y) { return Vector2{x * pixelsPerUnit.x, y * pixelsPerUnit.y}; };
    InputEvent ev;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ev.kind = InputEvent::Kind::Key;
        ev.name = KeyName(e.key.keysym);
        ev.down = e.type == SDL_KEYDOWN;
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events say it already
        const Vector2 at = pixels(e.motion.x, e.motion.y);
        ev.kind = InputEvent::Kind::Motion;
        ev.x = at.x;
        ev.y = at.y;
        // A desktop mouse sends many counts per turn: at the settings' middle sensitivity a count
        // turns the view an eighth of a degree, as shooters on a PC do by default.
        ev.dx = static_cast<float>(e.motion.xrel) * kLookPerCount;
        ev.dy = static_cast<float>(e.motion.yrel) * kLookPerCount;
        ev.down = (e.motion.state & SDL_BUTTON_LMASK) != 0;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const Vector2 at = pixels(e.button.x, e.button.y);
        ev.kind = InputEvent::Kind::Button;
        ev.name = MouseButtonName(e.button.button);
        ev.down = e.type == SDL_MOUSEBUTTONDOWN;
        ev.x = at.x;
        ev.y = at.y;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Vector2 size = Input::Current().screenSize();
        ev.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::FingerDown
                  : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                           : InputEvent::Kind::FingerMove;
        ev.id = static_cast<long long>(e.tfinger.fingerId);
        ev.x = e.tfinger.x * size.x;
        ev.y = e.tfinger.y * size.y;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A stick held when the pad went away must not keep the player walking.
        if (CloseController(e.cdevice.which))
            for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
                InputEvent rest;
                rest.kind = InputEvent::Kind::Axis;
                rest.id = a;
                out.push_back(rest);
            }
        return;
    case SDL_CONTROLLERAXISMOTION: {
        const GamepadAxis axis = AxisOf(e.caxis.axis);
        if (axis == GamepadAxis::Count) return;
        ev.kind = InputEvent::Kind::Axis;
        ev.id = static_cast<long long>(axis);
        ev.x = AxisValue(axis, e.caxis.value);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) return;
        ev.kind = InputEvent::Kind::Key;
        ev.name = std::string("pad ") + name;
        ev.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            ev.kind = InputEvent::Kind::Focus;
            ev.down = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        }
        return;  // the window follows its size in drawable pixels itself
    default:
        return;
    }
    out.push_back(std::move(ev));
}

bool HandleSdlEvent(const SDL_Event& e) {
    static InputFeed feed;
    std::vector<InputEvent> events;
    TranslateSdlEvent(e, {1, 1}, events);
    for (const InputEvent& ev : events) feed.Apply(ev);
    return !events.empty() || e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED;
}

}  // namespace nw::input
