// The console's own commands: the entries of the command table that the console implements.
#include "engine/ads/AdsConsole.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleValues.h"
#include "engine/core/Engine.h"
#include "engine/input/InputConsole.h"
#include "engine/nav/Teleport.h"
#include "nw/SceneObject.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace nw {

namespace {
namespace args = console_args;

// Unity's own ceiling: past it the fixed physics steps of one frame run into the thousands.
constexpr double kMaxTimeScale = 100;

// Reads the V of a time-scale line. Both ends of the range are allowed: 0 and 100 pass, while -1
// and 100.5 are refused as a bad line. The message quotes the text as it was typed rather than the
// parsed number.
double TimeScaleArg(std::string_view text) {
    double v = args::Real(text, "the time scale");
    if (v < 0 || v > kMaxTimeScale) ConsoleBad(fmt::format("the time scale must be from 0 to {}, found {}", kMaxTimeScale, text));
    return v;
}
}  // namespace

// Nesting this struct in Console gives its member functions, and the lambdas written inside them,
// access to Console's private parts. The handlers below rely on that for the Cmd methods, log_,
// analytics_, Match, out_ and quitAsked_; a free function would be limited to the public methods.
struct Console::Builtins {
    static bool Add();
};

// Fills the command table, one add call a command, grouped by section. A handler gets the console
// and the words after the command name, and its return value is the status of the line. Two kinds
// of failure must stay apart: a malformed line leaves through ConsoleBad and never reaches the
// return, while an expectation that did not hold returns the status from Fail or FailMessage.
// Handlers that read separate words call End before acting, so a line with a stray extra word
// changes nothing.
bool Console::Builtins::Add() {
    using W = ConsoleWords;
    // The section comes first here so that the registrations below read by section. The first four
    // parameters are all strings, so swapping two of them still compiles and only shows up as a
    // wrong table entry.
    auto add = [](std::string section, std::string name, std::string usage, std::string summary,
                  std::function<int(Console&, W&)> run, std::vector<ConsoleForm> more = {}) {
        // ConsoleCommand is filled by position, and its order differs from the parameters above:
        // name, usage, section, summary, run, more. A change to the order of its fields has to be
        // matched here.
        AddConsoleCommand({std::move(name), std::move(usage), std::move(section), std::move(summary), std::move(run),
                           std::move(more)});
    };

    // --- time ---
    add("Time", "frames", "frames N",
        "runs N frames (at most 1000000 in one command)",
        [](Console& c, W& w) -> int {
            long long n = args::Count(w.Next("a frame count"), "the frame count");
            // End comes before Frames, so `frames 10 20` is refused without running any frame.
            w.End();
            c.Frames(n);
            return kConsoleOk;
        });
    add("Time", "seconds", "seconds S",
        "runs S seconds of real time: whole frames at the virtual rate, rounded up (`seconds 1` at 60 fps is 60 frames); "
        "as with `frames`, at most 1000000 frames",
        [](Console& c, W& w) -> int {
            // The text is kept beside the number because the message about too many frames repeats
            // it as typed.
            std::string text = w.Next("a number of seconds");
            double s = args::Real(text, "the number of seconds");
            w.End();
            if (s < 0) ConsoleBad("the number of seconds must not be negative");
            // Whole frames at the virtual rate, rounded up so the time asked for has passed.
            double fps = 1.0 / c.engine().clock().frameDuration();
            // The small subtraction keeps rounding noise from adding a frame: if 1 second at 60
            // fps comes out as 60.0000000001, ceil alone would give 61, but with 1e-6 taken off it
            // gives 60. A real fraction still rounds up: 0.01 seconds is 0.6 of a frame and runs
            // 1.
            double frames = std::ceil(s * fps - 1e-6);
            // Checked as a double: a huge count does not fit the whole number it is run as.
            if (frames > static_cast<double>(kConsoleMaxFrames))
                ConsoleBad(fmt::format("{} seconds is more than one command may run ({} frames at most)", text,
                                       kConsoleMaxFrames));
            // For 0 seconds the subtraction leaves -1e-6, which ceil turns into negative zero; the
            // max makes it a plain 0. The cast is in range because anything above
            // kConsoleMaxFrames was refused just before.
            c.Frames(static_cast<long long>(std::max(0.0, frames)));
            return kConsoleOk;
        });
    add("Time", "time-scale", "time-scale V",
        "sets the time scale, from 0 to 100 (0 pauses scaled time; real-time waits run on)",
        [](Console&, W& w) -> int {
            double v = TimeScaleArg(w.Next("a time scale"));
            w.End();
            // The range was checked as a double; the engine stores what is left after narrowing to
            // float, so a value such as 0.1 is only read back approximately. That is why
            // expect-time-scale compares with a tolerance.
            Time::SetTimeScale(static_cast<float>(v));
            return kConsoleOk;
        });
    add("Time", "expect-time-scale", "expect-time-scale V [within T]",
        "the time scale is V (within 1e-4, or T)",
        [](Console& c, W& w) -> int {
            // Rest takes everything left on the line, including an optional `within T`, which
            // ParseConsoleExpected splits off. That is why no End call follows.
            ConsoleExpected e = ParseConsoleExpected(w.Rest("a time scale"), "the time scale");
            // Without this check a line such as `expect-time-scale "fast"` would count as a failed
            // expectation (status 1) instead of a bad line (status 2).
            if (!e.value.is_number()) ConsoleBad("the time scale must be a number");
            // The last argument is a fixed true, where the call command passes the flag parsed
            // from the line. The tolerance is therefore asked for even when V is written as a
            // whole number without `within`, as in `expect-time-scale 1`.
            if (!ConsoleValuesMatch(Json(Time::timeScale()), e.value, e.tolerance, true))
                return c.Fail(fmt::format("time scale {}", ShowConsoleValue(e.value)), fmt::format("{}", Time::timeScale()));
            return kConsoleOk;
        });

    // --- objects ---
    add("Objects", "get", "get PATH Class.field", "prints `PATH Class.field = VALUE`",
        [](Console& c, W& w) -> int { c.CmdGet(w); return kConsoleOk; });
    // CmdSet returns nothing, so reaching the return means the line succeeded; any trouble has to
    // leave CmdSet as an exception. The same goes for the other void Cmd methods registered here.
    add("Objects", "set", "set PATH Class.field VALUE", "writes a field (read-only ones are refused)",
        [](Console& c, W& w) -> int { c.CmdSet(w); return kConsoleOk; });
    // CmdExpect returns its own status, which must be passed on: replacing it with kConsoleOk
    // would let a failed expectation go unnoticed.
    add("Objects", "expect", "expect PATH Class.field VALUE [within T]",
        "the field reads VALUE; numbers, also inside arrays and objects, within 1e-4, or within T when given "
        "(`within` also lets whole numbers differ by up to T)",
        [](Console& c, W& w) -> int { return c.CmdExpect(w); });
    add("Objects", "call", "call PATH Class.Operation [ARG ...] [NAME=ARG ...] [=> RESULT [within T]]",
        "calls a bound operation with its arguments (JSON values) by position, then by name; left-out arguments "
        "take their defaults. With overloads the arguments pick the first that fits (`Counter.Add 2` calls "
        "`Add(int)`, `Counter.Add \"+2\"` calls `Add(string)`). A result other than none is printed; with "
        "`=> RESULT` it is checked instead, as `expect` checks a field",
        [](Console& c, W& w) -> int { return c.CmdCall(w); });
    add("Objects", "active", "active PATH true|false", "switches an object on or off (its own flag)",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            bool on = args::Bool(w.Next("true or false"));
            w.End();
            // The object is looked up only after the whole line has been read, so a bad flag or an
            // extra word is reported before a wrong path is, and nothing is switched.
            c.ObjectAt(path).SetActive(on);
            return kConsoleOk;
        });
    add("Objects", "expect-active", "expect-active PATH true|false",
        "the object is (or is not) active in the hierarchy: it and all its parents are on",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            bool wanted = args::Bool(w.Next("true or false"));
            w.End();
            SceneObject& o = c.ObjectAt(path);
            // This compares the state in the hierarchy, while the active command sets the object's
            // own flag. The two differ when a parent is off: after `active PATH true` under an
            // inactive parent, `expect-active PATH true` still fails and reports `false (active
            // self: true)`, which points at the parent.
            if (o.activeInHierarchy() != wanted)
                return c.Fail(fmt::format("{} active in the hierarchy: {}", path, wanted),
                              fmt::format("{} (active self: {})", o.activeInHierarchy(), o.activeSelf()));
            return kConsoleOk;
        });
    add("Objects", "expect-object", "expect-object PATH",
        "an object is at PATH (active or not, not destroyed)",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            w.End();
            // ObjectAt is called only for the error it raises on a malformed path. For a
            // well-formed path it must not be used here, because it treats an absent object as a
            // bad line (status 2), whereas this command has to report it as a failed expectation
            // (status 1). FindObject gives null instead.
            if (!ConsoleValueContext::IsPath(path)) c.ObjectAt(path);  // the message for a malformed path
            if (!ConsoleValueContext::FindObject(path)) return c.Fail(fmt::format("an object at {}", path), "none");
            return kConsoleOk;
        });
    add("Objects", "expect-no-object", "expect-no-object PATH",
        "no object is at PATH: never made, destroyed, or not loaded",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            w.End();
            // Without this check a mistyped, malformed path would find nothing and the expectation
            // would pass for the wrong reason.
            if (!ConsoleValueContext::IsPath(path)) c.ObjectAt(path);
            // An inactive object counts as present too, so the message gives its state along with
            // the path that PathOf builds for the object found.
            if (SceneObject* o = ConsoleValueContext::FindObject(path))
                return c.Fail(fmt::format("no object at {}", path),
                              fmt::format("{} ({})", ConsoleValueContext::PathOf(*o), o->activeInHierarchy() ? "active" : "inactive"));
            return kConsoleOk;
        });
    add("Objects", "move", "move PATH X Y Z",
        "puts the object at world position (X, Y, Z), numbers within a float's range. An object with an enabled "
        "navigation agent is warped: the agent drops its path and stands on the mesh nearest that point (within 1 "
        "unit); a disabled agent's object just moves",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            // Point reads three words, X Y Z, and refuses numbers beyond a float's range, so the
            // position handed to TeleportObject is finite.
            Vector3 to = args::Point(w);
            w.End();
            // The move goes through TeleportObject rather than the transform, because an object
            // with an enabled navigation agent has to be warped together with its agent.
            nav::TeleportObject(c.ObjectAt(path), to);
            return kConsoleOk;
        });
    add("Objects", "expect-near", "expect-near PATH X Y Z R",
        "the object's world position is within R (straight-line) of (X, Y, Z); a failure prints where it is and how "
        "far away",
        [](Console& c, W& w) -> int {
            std::string path = w.Next("PATH");
            Vector3 at = args::Point(w);
            float r = args::Float(w.Next("a distance R"), "the distance");
            w.End();
            // A distance can never be below 0, so a negative R could not hold for any position; it
            // is treated as a typing mistake, not as a failed expectation. R of 0 is allowed and
            // asks for the exact position.
            if (r < 0) ConsoleBad("the distance must not be negative");
            Vector3 p = c.ObjectAt(path).transform().position();
            float d = Vector3::Distance(p, at);
            // Written as a negated `<=` so that a NaN distance fails: `d > r` is false for NaN and
            // would let a broken position pass. A distance of exactly R holds.
            if (!(d <= r))
                return c.Fail(fmt::format("{} within {} of ({}, {}, {})", path, r, at.x, at.y, at.z),
                              fmt::format("({}, {}, {}), {} away", p.x, p.y, p.z, d));
            return kConsoleOk;
        });
    add("Objects", "press", "press PATH",
        "clicks the button on the object: calls the first component with an operation `Press` (Button, Toggle). A "
        "button that does not react (not interactable, inactive or disabled) is reported on standard output; the "
        "run goes on",
        [](Console& c, W& w) -> int { c.CmdPress(w); return kConsoleOk; });

    // --- inspecting ---
    add("Inspecting", "ls", "ls [PATH]",
        "without PATH: the loaded scenes and their root objects. With an object's PATH: its scene and state, its "
        "components and its children (each child by the path that names it, with an index where siblings share a "
        "name). `ls asset:` lists the loaded assets, `ls asset:FILE` an asset's class and fields; `ls static:` lists the "
        "static classes, `ls static:CLASS` one with its fields' values and its operations",
        [](Console& c, W& w) -> int { c.CmdList(w); return kConsoleOk; });
    add("Inspecting", "classes", "classes [CLASS]",
        "every class (or one) with its kind, its base, its fields (type, read-only) and its operations (argument "
        "type), bases first",
        [](Console& c, W& w) -> int { c.CmdClasses(w); return kConsoleOk; });

    // --- scenes ---
    add("Scenes", "scene", "scene NAME|INDEX",
        "loads a scene of the list now, by name (tried first) or build index, replacing the loaded scenes",
        [](Console& c, W& w) -> int { c.CmdScene(w); return kConsoleOk; });
    add("Scenes", "expect-scene", "expect-scene NAME", "the active scene is NAME",
        [](Console& c, W& w) -> int {
            std::string name = w.Name("a scene name");
            const std::string& active = c.engine().ActiveScene().name();
            // Both names are quoted in the message so that an empty name or one with spaces can be
            // told apart.
            if (active != name)
                return c.Fail(fmt::format("active scene {}", QuoteConsoleText(name)), QuoteConsoleText(active));
            return kConsoleOk;
        });

    // --- log and analytics ---
    add("Log and analytics", "expect-log", "expect-log TEXT",
        "a log line containing TEXT (warnings and errors start with `warning: ` and `error: `), from the last line "
        "matched on (that line included)",
        [](Console& c, W& w) -> int { return c.ExpectSeen(c.log_, Match::Contains, w.Rest("the text of a log line"), "log lines"); });
    // Shares log_ and its cursor with expect-log, so a match by either command moves the starting
    // point for the other.
    add("Log and analytics", "expect-log-line", "expect-log-line TEXT",
        "as `expect-log`, but the whole line is TEXT",
        [](Console& c, W& w) -> int { return c.ExpectSeen(c.log_, Match::Whole, w.Rest("the text of a log line"), "log lines"); });
    // A count of zero. ExpectCount starts after the last matched line, while ExpectSeen starts on
    // it, so after `expect-log saved` a following `expect-no-log saved` does not trip over the
    // line just matched.
    add("Log and analytics", "expect-no-log", "expect-no-log TEXT",
        "no log line containing TEXT after the last line matched on (in the whole log when none matched yet)",
        [](Console& c, W& w) -> int { return c.ExpectCount(c.log_, Match::Contains, 0, w.Rest("the text of a log line"), "log lines"); });
    // With the lines saved, hit, hit and the last match on the first of them, `expect-log-count 2
    // hit` holds. As the match stays where it was, several counts can be checked from the same
    // place.
    add("Log and analytics", "expect-log-count", "expect-log-count N TEXT",
        "exactly N log lines containing TEXT after the last line matched on (in the whole log when none matched "
        "yet); the place of the last match stays",
        [](Console& c, W& w) -> int {
            // Only the count is read as a word; the rest of the line is the text, so it may hold
            // spaces without quotes.
            long long n = args::Count(w.Next("a count N"), "the count");
            return c.ExpectCount(c.log_, Match::Contains, n, w.Rest("the text of a log line"), "log lines");
        });
    // Events are matched by their whole name, never by a part, and against analytics_, whose
    // cursor is separate from that of the log: matching an event does not move the log
    // expectations.
    add("Log and analytics", "expect-analytics", "expect-analytics NAME",
        "an analytics event named exactly NAME, from the last event matched on (that one included)",
        [](Console& c, W& w) -> int {
            std::string name = w.Next("an event name");
            w.End();
            return c.ExpectSeen(c.analytics_, Match::Whole, name, "analytics events");
        });
    add("Log and analytics", "expect-no-analytics", "expect-no-analytics NAME",
        "no analytics event NAME after the last event matched on (none at all when none matched yet)",
        [](Console& c, W& w) -> int {
            std::string name = w.Next("an event name");
            w.End();
            return c.ExpectCount(c.analytics_, Match::Whole, 0, name, "analytics events");
        });
    add("Log and analytics", "expect-analytics-count", "expect-analytics-count N NAME",
        "exactly N analytics events NAME after the last event matched on (all of them when none matched yet)",
        [](Console& c, W& w) -> int {
            long long n = args::Count(w.Next("a count N"), "the count");
            std::string name = w.Next("an event name");
            w.End();
            return c.ExpectCount(c.analytics_, Match::Whole, n, name, "analytics events");
        });
    add("Log and analytics", "echo", "echo TEXT", "prints TEXT",
        [](Console& c, W& w) -> int {
            // RestOrEmpty lets a bare `echo` print an empty line instead of being refused. The
            // text goes to the console's output and not to the log, so expect-log does not see it.
            c.out_ << w.RestOrEmpty() << '\n';
            return kConsoleOk;
        });

    // --- preferences ---
    add("Preferences", "prefs", "prefs get NAME", "prints `pref \"NAME\" = VALUE (KIND)` or `not set`",
        [](Console& c, W& w) -> int { c.CmdPrefs(w); return kConsoleOk; },
        {{"prefs set NAME int|float|string VALUE",
          "writes an entry; a string is the rest of the line, or a JSON string when quoted"},
         {"prefs delete-all", "removes every entry"}});
    // Returns the status of the check, unlike the prefs forms above, which only read or change
    // entries.
    add("Preferences", "expect-pref", "expect-pref NAME [int|float|string] VALUE [within T]",
        "VALUE is a number (matches an int or float entry, within 1e-4 or T), a JSON string (a string entry) or "
        "`null` (no entry). With a kind, the entry must also be stored as that kind",
        [](Console& c, W& w) -> int { return c.CmdExpectPref(w); });

    // --- the player's input (engine/input/InputConsole.h) ---
    auto input = [](W& w, const char* command) -> int {
        // The command's name goes in front as the first word, because one handler serves key,
        // look, stick and touch and tells them apart by it.
        std::vector<std::string> words = {command};
        while (!w.Done()) words.push_back(w.Next("a word"));
        std::string error;
        // Inside this lambda `input::` still means the namespace, although the variable being
        // defined has the same name: a name before `::` is looked up among namespaces and types
        // only. A refused command is a bad line, since none of these commands states an
        // expectation.
        if (!input::HandleInputCommand(words, &error)) ConsoleBad(error);
        return kConsoleOk;
    };
    // The helper is captured by value. The handler is stored in the table and runs long after Add
    // has returned, when a reference to this local would dangle.
    add("Input", "key", "key NAME down|up|tap",
        "a key (`w`, `up`, `e`, `escape`, `left shift`, ...) or gamepad button (`\"pad a\"`, `\"pad start\"`, ...) by "
        "name, any case; `tap` holds it for the next frame only",
        [input](Console&, W& w) -> int { return input(w, "key"); });
    add("Input", "look", "look DX DY",
        "moves the pointer by DX, DY pixels (y down), as the mouse does; a locked pointer turns the view by 0.1 × "
        "the kit's sensitivity degrees a pixel",
        [input](Console&, W& w) -> int { return input(w, "look"); });
    add("Input", "stick", "stick left|right X Y",
        "holds a gamepad stick at X, Y (-1 to 1, y up) until the next `stick` line; `0 0` lets go",
        [input](Console&, W& w) -> int { return input(w, "stick"); });
    add("Input", "touch", "touch ID down|move|up X Y", "a finger on the screen at pixel X, Y (origin top left)",
        [input](Console&, W& w) -> int { return input(w, "touch"); });

    // --- the simulated ad networks (engine/ads/AdsConsole.h) ---
    auto ads = [](Console& c, W& w, const char* command) -> int {
        std::vector<std::string> words = {command};
        while (!w.Done()) words.push_back(w.Next("a word"));
        // HandleAdsCommand reports through these three: output to print, error for the message,
        // and expectFailed to tell a failed expectation from a bad line.
        std::string error, output;
        bool expectFailed = false;
        bool ok = ads::HandleAdsCommand(words, &error, &output, &expectFailed);
        // Output is printed before the result is looked at, so it appears even when the command
        // then fails. A newline is added only when the text does not end in one already.
        if (!output.empty()) c.out() << output << (output.back() == '\n' ? "" : "\n");
        if (ok) return kConsoleOk;
        // Three outcomes: ok gives status 0, a refusal without expectFailed is bad input (2), and
        // one with it is a failed expectation (1) through FailMessage.
        if (!expectFailed) ConsoleBad(error);
        return c.FailMessage(error);
    };
    add("Simulated ad networks", "ads", "ads NETWORK ...",
        "shows or changes a simulated ad network's settings, or prints its log (see below)",
        [ads](Console& c, W& w) -> int { return ads(c, w, "ads"); });
    add("Simulated ad networks", "expect-ad", "expect-ad NETWORK OP KIND COUNT",
        "COUNT entries of the network's log match OP and KIND (see below)",
        [ads](Console& c, W& w) -> int { return ads(c, w, "expect-ad"); });

    // --- session ---
    add("Session", "help", "help [COMMAND]",
        "lists the commands, or says what one does; `help --markdown` prints this reference",
        [](Console& c, W& w) -> int {
            // A bare `help` lists everything and returns here, before Next would ask for a word
            // that is not there.
            if (w.Done()) {
                c.out_ << ConsoleHelpText();
                return kConsoleOk;
            }
            std::string name = w.Next("a command");
            w.End();
            // Checked before the table lookup, since `--markdown` is an option and not the name of
            // a command.
            if (name == "--markdown") {
                c.out_ << ConsoleCommandReference();
                return kConsoleOk;
            }
            const ConsoleCommand* command = FindConsoleCommand(name);
            // ConsoleBad does not return, so the pointer is known to be set when it is used below.
            if (!command) ConsoleBad(fmt::format("unknown command {} (\"help\" lists the commands)", QuoteConsoleText(name)));
            c.out_ << ConsoleHelpText(*command);
            return kConsoleOk;
        });
    add("Session", "quit", "quit",
        "ends the script or the session here, with the status it has so far",
        [](Console& c, W& w) -> int {
            w.End();
            // Only sets a flag that quit() reports; the line itself succeeds, and ending the run
            // is left to whoever reads the flag.
            c.quitAsked_ = true;
            return kConsoleOk;
        });
    // The value carries no information: returning something lets the call below serve as a
    // variable's initializer.
    return true;
}

namespace {
// Registers the commands while the program's globals are being initialized; nothing reads the
// variable. The language does not fix the order of this across source files, so AddConsoleCommand
// must not depend on a global elsewhere being constructed already.
const bool builtinsAdded = Console::Builtins::Add();
}

}  // namespace nw
