/*
 * Turns input events into lines of text, reads such lines back, and applies events to the engine's
 * input state. FormatInputEvent and ParseInputEvent share kKindNames, and the words each kind has
 * must agree in their two switches, or a recorded line is refused on reading. InputFeed::Apply
 * updates Input::Current() first and then hands presses to PointerPresses with a new canvas
 * layout. While the pointer is free, the left mouse button and its drags also act as the finger
 * kMouseFinger.
 */
#include "engine/input/InputEvents.h"

#include "engine/gfx/UiLayout.h"
#include "nw/Input.h"
#include "nw/UI.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <vector>

namespace nw {

namespace {

// The finger the mouse plays while the pointer is free.
constexpr long long kMouseFinger = -1;

// In the order of InputEvent::Kind: KindName indexes it by the enum's value and ParseInputEvent
// casts the index back, so "finger-up" at 5 reads as Kind::FingerUp. A new kind needs its name at
// the matching place.
constexpr std::array<std::string_view, 9> kKindNames = {"key",        "motion", "button", "finger-down", "finger-move",
                                                        "finger-up", "axis",   "focus",  "resize"};

std::string_view KindName(InputEvent::Kind k) { return kKindNames[static_cast<size_t>(k)]; }

// Splits at spaces into views of `line`, which must outlive them. An unclosed quote gives an empty
// list, which ParseInputEvent refuses; "" gives an empty word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {  // a key name with spaces ("left shift") is quoted
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) return {};
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const size_t end = std::min(line.find(' ', i), line.size());
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "12x" yields 12 but fails the end check, as does "1.5" read into an integer.
template <typename T> bool Number(std::string_view w, T* out) {
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
    return ec == std::errc() && p == w.data() + w.size();
}

Vector2 At(const InputEvent& e) { return {e.x, e.y}; }

}  // namespace

// The key "w" pressed in frame 12 at 3.5, 4.25 becomes: 12 key "w" 1 3.5 4.25. The quotes keep a
// name with spaces one word for Words.
std::string FormatInputEvent(long long frame, const InputEvent& e) {
    // Shortest round-trip numbers, so the replay sees the very floats the window saw.
    switch (e.kind) {
    case InputEvent::Kind::Key:
    case InputEvent::Kind::Button:
        return fmt::format("{} {} \"{}\" {} {} {}", frame, KindName(e.kind), e.name, e.down ? 1 : 0, e.x, e.y);
    case InputEvent::Kind::Motion:
        return fmt::format("{} motion {} {} {} {} {}", frame, e.x, e.y, e.dx, e.dy, e.down ? 1 : 0);
    case InputEvent::Kind::FingerDown:
    case InputEvent::Kind::FingerMove:
    case InputEvent::Kind::FingerUp:
    case InputEvent::Kind::Axis:
        return fmt::format("{} {} {} {} {}", frame, KindName(e.kind), e.id, e.x, e.y);
    case InputEvent::Kind::Focus:
        return fmt::format("{} focus {}", frame, e.down ? 1 : 0);
    case InputEvent::Kind::Resize:
        return fmt::format("{} resize {} {}", frame, e.x, e.y);
    }
    return {};
}

// On false, `frame` and `e` may already hold part of the line, so callers must not use them.
bool ParseInputEvent(std::string_view line, long long* frame, InputEvent* e, std::string* error) {
    const std::vector<std::string_view> w = Words(line);
    auto bad = [&](std::string_view what) {
        *error = fmt::format("{} in \"{}\"", what, line);
        return false;
    };
    if (w.size() < 2 || !Number(w[0], frame) || *frame < 0) return bad("no frame number first");
    size_t kind = 0;
    while (kind < kKindNames.size() && kKindNames[kind] != w[1]) ++kind;
    if (kind == kKindNames.size()) return bad("unknown event kind");
    *e = InputEvent{};
    e->kind = static_cast<InputEvent::Kind>(kind);
    auto flag = [](std::string_view v, bool* out) {
        if (v != "0" && v != "1") return false;
        *out = v == "1";
        return true;
    };
    bool ok = false;
    switch (e->kind) {
    case InputEvent::Kind::Key:
    case InputEvent::Kind::Button:
        // The word count is tested first, which keeps every index after it in range; the && chains
        // below rely on the same order.
        ok = w.size() == 6 && !w[2].empty() && flag(w[3], &e->down) && Number(w[4], &e->x) && Number(w[5], &e->y);
        if (ok) e->name = std::string(w[2]);
        break;
    case InputEvent::Kind::Motion:
        ok = w.size() == 7 && Number(w[2], &e->x) && Number(w[3], &e->y) && Number(w[4], &e->dx) &&
             Number(w[5], &e->dy) && flag(w[6], &e->down);
        break;
    case InputEvent::Kind::FingerDown:
    case InputEvent::Kind::FingerMove:
    case InputEvent::Kind::FingerUp:
    case InputEvent::Kind::Axis:
        ok = w.size() == 5 && Number(w[2], &e->id) && Number(w[3], &e->x) && Number(w[4], &e->y);
        // Apply casts the id to GamepadAxis, so a value outside the enum's axes is stopped here;
        // Count itself is refused too.
        if (ok && e->kind == InputEvent::Kind::Axis)
            ok = e->id >= 0 && e->id < static_cast<long long>(GamepadAxis::Count);
        break;
    case InputEvent::Kind::Focus:
        ok = w.size() == 3 && flag(w[2], &e->down);
        break;
    case InputEvent::Kind::Resize:
        // Written so that NaN, which from_chars accepts, fails the comparisons; Apply casts both
        // sizes to int.
        ok = w.size() == 4 && Number(w[2], &e->x) && Number(w[3], &e->y) && e->x >= 1 && e->y >= 1 &&
             e->x <= 16384 && e->y <= 16384;
        break;
    }
    return ok || bad(fmt::format("a malformed {} event", w[1]));
}

void InputFeed::Apply(const InputEvent& e) {
    InputState& in = Input::Current();
    // Called only by the cases that press controls, so key and axis events cost no layout.
    auto layout = [] { return gfx::LayOutCanvases(Screen::width(), Screen::height()); };
    switch (e.kind) {
    case InputEvent::Kind::Key:
        in.SetKey(e.name, e.down);
        break;
    case InputEvent::Kind::Motion:
        in.MovePointer(At(e));
        // While locked the mouse looks; while free with the left button held it drags a finger.
        if (in.pointerLocked()) {
            in.AddPointerDelta({e.dx, e.dy});
        } else if (e.down) {
            in.TouchMove(kMouseFinger, At(e));
            presses_.Move(layout(), e.x, e.y);
        }
        break;
    case InputEvent::Kind::Button:
        in.MovePointer(At(e));
        in.SetKey(e.name, e.down);
        if (e.name != "mouse left") break;
        // A click while the pointer is locked to look around is not on the UI.
        if (e.down && !in.pointerLocked()) {
            in.TouchDown(kMouseFinger, At(e));
            presses_.Down(layout(), e.x, e.y);
        } else if (!e.down) {
            // A release goes through even while the pointer is locked, so a press begun before the
            // lock still ends. With no press begun, TouchUp finds no finger and Up no control.
            in.TouchUp(kMouseFinger, At(e));
            presses_.Up(layout(), e.x, e.y);
        }
        break;
    case InputEvent::Kind::FingerDown:
        in.SetTouchScreen(true);
        in.TouchDown(e.id, At(e));
        presses_.Down(layout(), e.x, e.y);
        break;
    case InputEvent::Kind::FingerMove:
        in.TouchMove(e.id, At(e));
        presses_.Move(layout(), e.x, e.y);
        break;
    case InputEvent::Kind::FingerUp:
        in.TouchUp(e.id, At(e));
        presses_.Up(layout(), e.x, e.y);
        break;
    case InputEvent::Kind::Axis:
        in.SetAxis(static_cast<GamepadAxis>(e.id), e.x);
        break;
    case InputEvent::Kind::Focus:
        // Keys held while focus left would never see their release.
        if (!e.down) in.LoseFocus();
        break;
    case InputEvent::Kind::Resize:
        // Passes the current full-screen setting back, so only the size changes.
        Screen::SetResolution(static_cast<int>(e.x), static_cast<int>(e.y), Screen::fullScreen());
        break;
    }
}

}  // namespace nw
