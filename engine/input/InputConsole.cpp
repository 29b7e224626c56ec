#include "engine/input/InputConsole.h"

#include "nw/Input.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <cstdlib>

namespace nw::input {

namespace {

bool ParseNumber(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Past a float's range the conversion below is undefined, not infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    *out = static_cast<float>(v);
    return true;
}

bool ParseLong(const std::string& text, long long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size()) return false;
    *out = v;
    return true;
}

bool Numbers(const std::vector<std::string>& words, size_t from, Vector2* out, std::string* error) {
    if (!ParseNumber(words[from], &out->x) || !ParseNumber(words[from + 1], &out->y)) {
        *error = fmt::format("{}: expected two numbers, found \"{}\" \"{}\"", words[0], words[from], words[from + 1]);
        return false;
    }
    return true;
}

bool Key(const std::vector<std::string>& words, std::string* error) {
    if (words.size() != 3 || words[1].empty()) {
        *error = "usage: key NAME down|up|tap";
        return false;
    }
    InputState& in = Input::Current();
    if (words[2] == "down") in.SetKey(words[1], true);
    else if (words[2] == "up") in.SetKey(words[1], false);
    else if (words[2] == "tap") in.TapKey(words[1]);
    else {
        *error = fmt::format("key: expected down, up or tap, found \"{}\"", words[2]);
        return false;
    }
    return true;
}

bool Stick(const std::vector<std::string>& words, std::string* error) {
    if (words.size() != 4 || (words[1] != "left" && words[1] != "right")) {
        *error = "usage: stick left|right X Y";
        return false;
    }
    Vector2 v;
    if (!Numbers(words, 2, &v, error)) return false;
    const bool left = words[1] == "left";
    InputState& in = Input::Current();
    in.SetAxis(left ? GamepadAxis::LeftX : GamepadAxis::RightX, v.x);
    in.SetAxis(left ? GamepadAxis::LeftY : GamepadAxis::RightY, v.y);
    return true;
}

bool TouchCommand(const std::vector<std::string>& words, std::string* error) {
    long long id = 0;
    if (words.size() != 5 || !ParseLong(words[1], &id)) {
        *error = "usage: touch ID down|move|up X Y";
        return false;
    }
    Vector2 at;
    if (!Numbers(words, 3, &at, error)) return false;
    InputState& in = Input::Current();
    if (words[2] == "down") in.TouchDown(id, at);
    else if (words[2] == "move") in.TouchMove(id, at);
    else if (words[2] == "up") in.TouchUp(id, at);
    else {
        *error = fmt::format("touch: expected down, move or up, found \"{}\"", words[2]);
        return false;
    }
    return true;
}

}  // namespace

bool IsInputCommand(const std::vector<std::string>& words) {
    return !words.empty() && (words[0] == "key" || words[0] == "look" || words[0] == "stick" || words[0] == "touch");
}

bool HandleInputCommand(const std::vector<std::string>& words, std::string* error) {
    if (!IsInputCommand(words)) {
        *error = "not an input command";
        return false;
    }
    if (words[0] == "key") return Key(words, error);
    if (words[0] == "stick") return Stick(words, error);
    if (words[0] == "touch") return TouchCommand(words, error);
    if (words.size() != 3) {
        *error = "usage: look DX DY";
        return false;
    }
    Vector2 d;
    if (!Numbers(words, 1, &d, error)) return false;
    Input::Current().AddPointerDelta(d);
    return true;
}

}  // namespace nw::input
