// The commands on objects (fields, operations, presence, place) and on scenes.
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleBuiltins.h"
#include "engine/console/ConsoleValues.h"
#include "engine/core/Engine.h"
#include "engine/nav/Teleport.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <fmt/format.h>

namespace nw {

namespace {
namespace args = console_args;

// The whole line is read and checked before the object is looked up, so a badly written line is
// reported as such even when the object is missing too.
int ExpectNear(Console& c, ConsoleWords& w) {
    std::string path = w.Next("PATH");
    Vector3 at = args::Point(w);
    float r = args::Float(w.Next("a distance R"), "the distance");
    w.End();
    if (r < 0) ConsoleBad("the distance must not be negative");
    Vector3 p = c.ObjectAt(path).transform().position();
    float d = Vector3::Distance(p, at);
    // Written as a negated <= so that a NaN distance fails, where d > r would let it pass. The
    // boundary counts as near: an object at (3, 4, 0) is 5 from the origin, so R 5 passes and R
    // 4.9 fails with "5 away".
    if (!(d <= r))
        return c.Fail(fmt::format("{} within {} of ({}, {}, {})", path, r, at.x, at.y, at.z),
                      fmt::format("({}, {}, {}), {} away", p.x, p.y, p.z, d));
    return kConsoleOk;
}

// Malformed paths get the message ObjectAt gives them.
void CheckPath(Console& c, const std::string& path) {
    // ObjectAt is called here only for the error it raises. A well-formed path is left alone,
    // because whether an object is there is then the expectation's question and not a mistake in
    // the line.
    if (!ConsoleValueContext::IsPath(path)) c.ObjectAt(path);
}
}  // namespace

// get and set hand back no status, so their wrappers return kConsoleOk and a bad line leaves by
// exception. expect and call can fail as expectations, so their own status is passed on.
void Console::Builtins::AddFieldCommands() {
    using W = ConsoleWords;
    Add("Objects", "get", "get PATH Class.field", "prints `PATH Class.field = VALUE`",
        [](Console& c, W& w) -> int { c.CmdGet(w); return kConsoleOk; });
    Add("Objects", "set", "set PATH Class.field VALUE", "writes a field (read-only ones are refused)",
        [](Console& c, W& w) -> int { c.CmdSet(w); return kConsoleOk; });
    Add("Objects", "expect", "expect PATH Class.field VALUE [within T]",
        "the field reads VALUE; numbers, also inside arrays and objects, within 1e-4, or within T when given "
        "(`within` also lets whole numbers differ by up to T)",
        [](Console& c, W& w) -> int { return c.CmdExpect(w); });
    Add("Objects", "call", "call PATH Class.Operation [ARG ...] [NAME=ARG ...] [=> RESULT [within T]]",
        "calls a bound operation with its arguments (JSON values) by position, then by name; left-out arguments "
        "take their defaults. With overloads the arguments pick the first that fits (`Counter.Add 2` calls "
        "`Add(int)`, `Counter.Add \"+2\"` calls `Add(string)`). A result other than none is printed; with "
        "`=> RESULT` it is checked instead, as `expect` checks a field",
        [](Console& c, W& w) -> int { return c.CmdCall(w); });
}

void Console::Builtins::AddPresenceCommands() {
    using W = ConsoleWords;
    Add("Objects", "active", "active PATH true|false", "switches an object on or off (its own flag)",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            bool on = args::Bool(w.Next("true or false"));
            // Ending the line before acting means that a line with words left over does not switch
            // the object first.
            w.End();
            c.ObjectAt(path).SetActive(on);
            return kConsoleOk;
        });
    Add("Objects", "expect-active", "expect-active PATH true|false",
        "the object is (or is not) active in the hierarchy: it and all its parents are on",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            bool wanted = args::Bool(w.Next("true or false"));
            w.End();
            SceneObject& o = c.ObjectAt(path);
            // The failure also shows the object's own flag: "false (active self: true)" tells the
            // reader to look for a parent that is off.
            if (o.activeInHierarchy() != wanted)
                return c.Fail(fmt::format("{} active in the hierarchy: {}", path, wanted),
                              fmt::format("{} (active self: {})", o.activeInHierarchy(), o.activeSelf()));
            return kConsoleOk;
        });
    Add("Objects", "expect-object", "expect-object PATH",
        "an object is at PATH (active or not, not destroyed)",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            w.End();
            CheckPath(c, path);
            // FindObject answers with null where ObjectAt gives a reference, so a missing object
            // becomes a failed expectation with its own message.
            if (!ConsoleValueContext::FindObject(path)) return c.Fail(fmt::format("an object at {}", path), "none");
            return kConsoleOk;
        });
    Add("Objects", "expect-no-object", "expect-no-object PATH",
        "no object is at PATH: never made, destroyed, or not loaded",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            w.End();
            // Without this check a mistyped path would find nothing and the expectation would pass
            // for the wrong reason.
            CheckPath(c, path);
            // An inactive object still counts as present, so the message gives its state along
            // with the path PathOf builds for it, which may be written differently from the one
            // asked for.
            if (SceneObject* o = ConsoleValueContext::FindObject(path))
                return c.Fail(fmt::format("no object at {}", path),
                              fmt::format("{} ({})", ConsoleValueContext::PathOf(*o), o->activeInHierarchy() ? "active" : "inactive"));
            return kConsoleOk;
        });
}

void Console::Builtins::AddPlacingCommands() {
    using W = ConsoleWords;
    Add("Objects", "move", "move PATH X Y Z",
        "puts the object at world position (X, Y, Z), numbers within a float's range. An object with an enabled "
        "navigation agent is warped: the agent drops its path and stands on the mesh nearest that point (within 1 "
        "unit); a disabled agent's object just moves",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            Vector3 to = args::Point(w);
            w.End();
            // Goes through the navigation helper and not straight to the transform, so that an
            // enabled agent is moved along with its object.
            nav::TeleportObject(c.ObjectAt(path), to);
            return kConsoleOk;
        });
    // ExpectNear already has the signature of a command's run function, so it needs no lambda
    // around it.
    Add("Objects", "expect-near", "expect-near PATH X Y Z R",
        "the object's world position is within R (straight-line) of (X, Y, Z); a failure prints where it is and how "
        "far away",
        ExpectNear);
    Add("Objects", "press", "press PATH",
        "clicks the button on the object: calls the first component with an operation `Press` (Button, Toggle). A "
        "button that does not react (not interactable, inactive or disabled) is reported on standard output; the "
        "run goes on",
        [](Console& c, W& w) -> int { c.CmdPress(w); return kConsoleOk; });
}

// The reference keeps commands of one section in the order they were registered, so the order of
// these three calls is the order readers see under "Objects".
bool Console::Builtins::AddObjects() {
    AddFieldCommands();
    AddPresenceCommands();
    AddPlacingCommands();
    return true;
}

bool Console::Builtins::AddScenes() {
    using W = ConsoleWords;
    Add("Scenes", "scene", "scene NAME|INDEX",
        "loads a scene of the list now, by name (tried first) or build index, replacing the loaded scenes",
        [](Console& c, W& w) -> int { c.CmdScene(w); return kConsoleOk; });
    Add("Scenes", "expect-scene", "expect-scene NAME", "the active scene is NAME",
        [](Console& c, W& w) -> int {
            std::string name = w.Name("a scene name");
            const std::string& active = c.engine().ActiveScene().name();
            // The comparison is exact, including case. Both names are quoted in the failure, which
            // makes stray spaces or an empty name visible.
            if (active != name)
                return c.Fail(fmt::format("active scene {}", QuoteConsoleText(name)), QuoteConsoleText(active));
            return kConsoleOk;
        });
    return true;
}

namespace {
// The && fixes the order, objects before scenes, within one initialiser. AddObjects must keep
// returning true, or the scene commands would not be registered.
const bool objectsAdded = Console::Builtins::AddObjects() && Console::Builtins::AddScenes();
}

}  // namespace nw
