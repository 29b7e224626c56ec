#include "engine/os/sdl/SdlInput.h"

#include "nw/Input.h"
#include "nw/UI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nw::input {

namespace {

// The finger the mouse plays while the pointer is free.
constexpr long long kMouseFinger = -1;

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

void CloseController(SDL_JoystickID id, InputState& in) {
    auto& list = D().controllers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        list.erase(it);
        // A stick held when the pad went away must not keep the player walking.
        for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) in.SetAxis(static_cast<GamepadAxis>(a), 0);
        return;
    }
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
    if (lock != d.appliedLock && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        d.appliedLock = lock;
    }
    const int cursor = in.pointerVisible() && !in.pointerLocked() ? 1 : 0;
    if (cursor != d.appliedCursor && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
        d.appliedCursor = cursor;
    }
}

bool HandleSdlEvent(const SDL_Event& e) {
    InputState& in = Input::Current();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        in.SetKey(KeyName(e.key.keysym), e.type == SDL_KEYDOWN);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger events say it already
        in.MovePointer({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        if (in.pointerLocked()) in.AddPointerDelta({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
        else if (e.motion.state & SDL_BUTTON_LMASK)
            in.TouchMove(kMouseFinger, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        in.MovePointer(at);
        in.SetKey(MouseButtonName(e.button.button), down);
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (down && !in.pointerLocked()) in.TouchDown(kMouseFinger, at);
            else if (!down) in.TouchUp(kMouseFinger, at);
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Vector2 size = in.screenSize();
        const Vector2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
        const long long id = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) in.TouchDown(id, at);
        else if (e.type == SDL_FINGERMOTION) in.TouchMove(id, at);
        else in.TouchUp(id, at);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which, in);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const GamepadAxis axis = AxisOf(e.caxis.axis);
        if (axis != GamepadAxis::Count) in.SetAxis(axis, AxisValue(axis, e.caxis.value));
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (name) in.SetKey(std::string("pad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_WINDOWEVENT:
        // A new size reaches the Screen from the window's own loop, in drawable pixels.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            in.Clear();  // keys held while focus left would never see their release
        return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default:
        return false;
    }
}

}  // namespace nw::input
