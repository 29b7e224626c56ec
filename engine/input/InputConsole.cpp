/*
 * Gives the console four commands, key, look, stick and touch, that feed input into the state
 * returned by Input::Current(). Each handler reads its words in order, calls End and only then
 * changes that state, so a line refused while its words are being read leaves the input as it was.
 * Key names pass through one normalising lookup, which is also open to callers outside as
 * IsInputName. The commands are registered by the initialiser of a constant, so no function here
 * has to be called to add them.
 */
#include "engine/input/InputConsole.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"
#include "nw/Input.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace nw::input {

namespace {
namespace args = console_args;

// The keyboard's keys by the names the window gives them (SDL's scancode names, lower case); the
// single characters are the main block's keys. A test holds this list to SDL's.
constexpr std::string_view kSingleKeys = "abcdefghijklmnopqrstuvwxyz1234567890-=[]\\#;'`,./";
// clang-format off
constexpr std::string_view kKeyNames[] = {
    "return", "escape", "backspace", "tab", "space", "capslock", "f1", "f2", "f3", "f4", "f5", "f6", "f7",
    "f8", "f9", "f10", "f11", "f12", "printscreen", "scrolllock", "pause", "insert", "home", "pageup",
    "delete", "end", "pagedown", "right", "left", "down", "up", "numlock", "keypad /", "keypad *", "keypad -",
    "keypad +", "keypad enter", "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6",
    "keypad 7", "keypad 8", "keypad 9", "keypad 0", "keypad .", "application", "power", "keypad =", "f13",
    "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24", "execute", "help", "menu",
    "select", "stop", "again", "undo", "cut", "copy", "paste", "find", "mute", "volumeup", "volumedown",
    "keypad ,", "keypad = (as400)", "alterase", "sysreq", "cancel", "clear", "prior", "return", "separator",
    "out", "oper", "clear / again", "crsel", "exsel", "keypad 00", "keypad 000", "thousandsseparator",
    "decimalseparator", "currencyunit", "currencysubunit", "keypad (", "keypad )", "keypad {", "keypad }",
    "keypad tab", "keypad backspace", "keypad a", "keypad b", "keypad c", "keypad d", "keypad e", "keypad f",
    "keypad xor", "keypad ^", "keypad %", "keypad <", "keypad >", "keypad &", "keypad &&", "keypad |",
    "keypad ||", "keypad :", "keypad #", "keypad space", "keypad @", "keypad !", "keypad memstore",
    "keypad memrecall", "keypad memclear", "keypad memadd", "keypad memsubtract", "keypad memmultiply",
    "keypad memdivide", "keypad +/-", "keypad clear", "keypad clearentry", "keypad binary", "keypad octal",
    "keypad decimal", "keypad hexadecimal", "left ctrl", "left shift", "left alt", "left gui", "right ctrl",
    "right shift", "right alt", "right gui", "modeswitch", "audionext", "audioprev", "audiostop", "audioplay",
    "audiomute", "mediaselect", "www", "mail", "calculator", "computer", "ac search", "ac home", "ac back",
    "ac forward", "ac stop", "ac refresh", "ac bookmarks", "brightnessdown", "brightnessup", "displayswitch",
    "kbdillumtoggle", "kbdillumdown", "kbdillumup", "eject", "sleep", "app1", "app2", "audiorewind",
    "audiofastforward", "softleft", "softright", "call", "endcall"
};
// Stored without the "pad " prefix, which IsInputName cuts off before it searches here. A new
// button must be added in the same bare, normalised form.
constexpr std::string_view kPadButtons[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad"
};
// clang-format on

bool IsWholeNumber(std::string_view s) {
    // One to three digits: "7" and "007" pass, while an empty string, "1000" and "-1" do not.
    return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "key wq down" is a typing slip, not a key nobody presses: say so instead of holding nothing.
std::string KeyNamed(std::string_view word) {
    // The normalised form is what gets checked and returned, so the state is keyed by the same
    // spelling that IsInputName accepted. The error messages quote the word as it was typed.
    std::string name = InputState::NormalName(word);
    if (IsInputName(name)) return name;
    // The prefix only chooses which message is shown. ConsoleBad must not return, since the
    // function has no value to give after it.
    if (name.rfind("pad ", 0) == 0)
        ConsoleBad(
            fmt::format("unknown gamepad button \"{}\" (pad a, pad b, pad x, pad y, pad start, pad back, pad "
                        "leftshoulder, pad dpup, ...)",
                        word));
    ConsoleBad(
        fmt::format("unknown key \"{}\" (keys are named as the window names them: w, up, escape, space, left "
                    "shift, f11, keypad 1, ...; buttons: mouse left, pad a, ...)",
                    word));
}

// Two numbers within a float's range.
Vector2 Pair(ConsoleWords& w, std::string_view x, std::string_view y) {
    // Two separate statements fix the order, X before Y. Reading both as arguments of one function
    // call would leave the order unspecified and could swap them.
    float a = args::Float(w.Next(x), x);
    float b = args::Float(w.Next(y), y);
    return {a, b};
}

// The name is resolved before the action word is read, so a line with both wrong reports the name.
// An unknown action is refused in the last branch, before any key has changed.
int Key(Console&, ConsoleWords& w) {
    std::string name = KeyNamed(w.Next("a key NAME"));
    std::string action = w.Next("down, up or tap");
    w.End();
    InputState& in = Input::Current();
    if (action == "down")
        in.SetKey(name, true);
    else if (action == "up")
        in.SetKey(name, false);
    else if (action == "tap")
        in.TapKey(name);
    else
        ConsoleBad(fmt::format("key: expected down, up or tap, found \"{}\"", action));
    return kConsoleOk;
}

// The offset is relative and is added to the pointer's movement, so DX and DY are not a position
// on the screen.
int Look(Console&, ConsoleWords& w) {
    Vector2 d = Pair(w, "DX", "DY");
    w.End();
    Input::Current().AddPointerDelta(d);
    return kConsoleOk;
}

// The side is checked before the numbers are read, so from there on anything that is not left must
// be right.
int Stick(Console&, ConsoleWords& w) {
    std::string side = w.Next("left or right");
    if (side != "left" && side != "right") ConsoleBad(fmt::format("stick: expected left or right, found \"{}\"", side));
    Vector2 v = Pair(w, "X", "Y");
    w.End();
    const bool left = side == "left";
    InputState& in = Input::Current();
    // Both axes of the named stick are set together and the other stick is left alone: "stick left
    // 0 1" sets LeftX to 0 and LeftY to 1. To change one axis, the line must repeat the other's
    // value.
    in.SetAxis(left ? GamepadAxis::LeftX : GamepadAxis::RightX, v.x);
    in.SetAxis(left ? GamepadAxis::LeftY : GamepadAxis::RightY, v.y);
    return kConsoleOk;
}

// The position is read before the phase is looked at, so "up" needs X and Y just as "down" and
// "move" do.
int Touch(Console&, ConsoleWords& w) {
    // The whole range of long long is accepted, negative numbers included. The ID ties the lines
    // of one finger together, so "move" and "up" must repeat the one given with "down".
    long long id = args::Whole(w.Next("a finger ID"), "the finger ID", std::numeric_limits<long long>::min(),
                               std::numeric_limits<long long>::max());
    std::string phase = w.Next("down, move or up");
    Vector2 at = Pair(w, "X", "Y");
    w.End();
    InputState& in = Input::Current();
    if (phase == "down") {
        in.SetTouchScreen(true);  // a finger says the screen takes them, as in the window
        in.TouchDown(id, at);
    } else if (phase == "move")
        in.TouchMove(id, at);
    else if (phase == "up")
        in.TouchUp(id, at);
    else
        ConsoleBad(fmt::format("touch: expected down, move or up, found \"{}\"", phase));
    return kConsoleOk;
}

// The initialiser runs during static initialisation and adds the commands in this order. The &&
// chain stops at the first call that yields false, and the commands after it are then not added.
// The designated initialisers must keep the order in which the command struct declares its fields.
const bool added =
    AddConsoleCommand({.name = "key",
                       .usage = "key NAME down|up|tap",
                       .section = "Input",
                       .summary = "a key (`w`, `up`, `e`, `escape`, `left shift`, ...) or gamepad button (`\"pad a\"`, "
                                  "`\"pad start\"`, ...) by name, any case; `tap` holds it for the next frame only",
                       .run = Key}) &&
    AddConsoleCommand({.name = "look",
                       .usage = "look DX DY",
                       .section = "Input",
                       .summary = "moves the pointer by DX, DY pixels (y down), as the mouse does; a locked pointer "
                                  "turns the view by 0.1 × the kit's sensitivity degrees a pixel",
                       .run = Look}) &&
    AddConsoleCommand(
        {.name = "stick",
         .usage = "stick left|right X Y",
         .section = "Input",
         .summary = "holds a gamepad stick at X, Y (-1 to 1, y up) until the next `stick` line; `0 0` lets go",
         .run = Stick}) &&
    AddConsoleCommand({.name = "touch",
                       .usage = "touch ID down|move|up X Y",
                       .section = "Input",
                       .summary = "a finger on the screen at pixel X, Y (origin top left)",
                       .run = Touch});

}  // namespace

// Tries the single characters, then the named keys, then the two prefixed groups. The word is
// normalised first, so the tables must hold names in the form NormalName produces, or they would
// never match.
bool IsInputName(std::string_view word) {
    std::string name = InputState::NormalName(word);
    // A one-character name is settled here, whatever the answer, so a one-character entry in
    // kKeyNames would not be found. An empty name falls through every test and ends as false.
    if (name.size() == 1) return kSingleKeys.find(name[0]) != std::string_view::npos;
    if (std::find(std::begin(kKeyNames), std::end(kKeyNames), name) != std::end(kKeyNames)) return true;
    // Matches only at the start of the name, so "keypad a" is not taken for a gamepad button. For
    // "pad a" the search is for "a"; the view points into name, which outlives it.
    if (name.rfind("pad ", 0) == 0)
        return std::find(std::begin(kPadButtons), std::end(kPadButtons), std::string_view(name).substr(4)) !=
               std::end(kPadButtons);
    // Buttons go by name or by number: "mouse left" and "mouse 4" pass, "mouse 1000" does not.
    // With nothing after the prefix the view is empty and IsWholeNumber turns it down.
    if (name.rfind("mouse ", 0) == 0) {
        std::string_view button = std::string_view(name).substr(6);
        return button == "left" || button == "right" || button == "middle" || IsWholeNumber(button);
    }
    return false;
}

}  // namespace nw::input
