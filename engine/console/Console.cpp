#include "engine/console/Console.h"

#include "engine/ads/AdsConsole.h"
#include "engine/input/InputConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/nav/Teleport.h"
#include "platform/Class.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <istream>
#include <optional>
#include <ostream>

namespace nw {

namespace {

constexpr double kTolerance = 1e-4;

// Thrown by the command helpers and caught in RunLine: never leaves the console.
struct LineError {
    int status;
    std::string message;
};
[[noreturn]] void Bad(std::string message) { throw LineError{kConsoleBadInput, std::move(message)}; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' at the start of a line or after a space, outside double quotes, starts a comment.
std::string_view StripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// Numbers that came from float fields print as the float they are (0.3, not 0.30000001192092896).
std::string Show(const Json& j) {
    switch (j.type()) {
        case Json::value_t::number_float: {
            double d = j.get<double>();
            float f = static_cast<float>(d);
            return static_cast<double>(f) == d ? fmt::format("{}", f) : fmt::format("{}", d);
        }
        case Json::value_t::array: {
            std::string s = "[";
            for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + Show(j[i]);
            return s + "]";
        }
        case Json::value_t::object: {
            std::string s = "{";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Show(it.value());
                first = false;
            }
            return s + "}";
        }
        default: return j.dump();
    }
}

// Equal, with numbers compared within the tolerance (an int field may be expected as 3.0).
bool Near(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer()) return a == b;
        return std::fabs(a.get<double>() - b.get<double>()) <= kTolerance;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

long long ParseCount(std::string_view text, std::string_view what) {
    long long n = 0;
    if (!ParseNumber(text, n) || n < 0) Bad(fmt::format("{} must be a whole number of 0 or more, found \"{}\"", what, text));
    return n;
}

double ParseReal(std::string_view text, std::string_view what) {
    double v = 0;
    if (!ParseNumber(text, v) || !std::isfinite(v)) Bad(fmt::format("{} must be a number, found \"{}\"", what, text));
    return v;
}

// Three numbers x y z.
template <typename W>
Vector3 ParsePoint(W& w) {
    float x = static_cast<float>(ParseReal(w.Next("x"), "x"));
    float y = static_cast<float>(ParseReal(w.Next("y"), "y"));
    float z = static_cast<float>(ParseReal(w.Next("z"), "z"));
    return {x, y, z};
}

bool ParseBool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    Bad(fmt::format("expected true or false, found \"{}\"", text));
}

std::string ClassesOn(const SceneObject& o) {
    std::string s = "SceneObject";
    for (const auto& c : o.components()) s += ", " + c->GetClass().name;
    return s;
}

// "a, b, c" with repeats dropped (overloads share a name).
template <typename List, typename Name>
std::string JoinNames(const List& list, Name name) {
    std::vector<std::string> seen;
    std::string s;
    for (const auto& item : list) {
        std::string n = name(item);
        if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
        seen.push_back(n);
        s += (s.empty() ? "" : ", ") + n;
    }
    return s.empty() ? "none" : s;
}

}  // namespace

// --- words of a line ---------------------------------------------------------------------------

// Splits a command line: words are separated by spaces; a word in double quotes is a JSON
// string, so paths and names may hold spaces ("/Canvas/Play Button").
class Console::Words {
public:
    explicit Words(std::string_view text) : rest_(Trim(text)) {}

    bool Done() const { return rest_.empty(); }

    std::string Next(std::string_view what) {
        if (rest_.empty()) Bad(fmt::format("missing {}", what));
        std::string word;
        if (rest_[0] == '"') {
            size_t end = 1;
            while (end < rest_.size() && rest_[end] != '"') end += rest_[end] == '\\' ? 2 : 1;
            if (end >= rest_.size()) Bad(fmt::format("unterminated quotes in {}", what));
            try {
                word = Json::parse(rest_.substr(0, end + 1)).get<std::string>();
            } catch (const Json::exception&) {
                Bad(fmt::format("bad quoted {}: {}", what, rest_.substr(0, end + 1)));
            }
            rest_ = Trim(rest_.substr(end + 1));
            return word;
        }
        size_t end = 0;
        while (end < rest_.size() && !IsSpace(rest_[end])) ++end;
        word = std::string(rest_.substr(0, end));
        rest_ = Trim(rest_.substr(end));
        return word;
    }

    // Everything left on the line.
    std::string Rest(std::string_view what) {
        if (rest_.empty()) Bad(fmt::format("missing {}", what));
        return std::string(std::exchange(rest_, {}));
    }
    std::string RestOrEmpty() { return std::string(std::exchange(rest_, {})); }
    // A name that may hold spaces: one quoted word, or the rest of the line as it stands.
    std::string Name(std::string_view what) {
        if (rest_.empty() || rest_[0] != '"') return Rest(what);
        std::string name = Next(what);
        End();
        return name;
    }

    void End() {
        if (!rest_.empty()) Bad(fmt::format("unexpected \"{}\" at the end of the line", rest_));
    }

private:
    std::string_view rest_;
};

struct Console::Member {
    SceneObject* object = nullptr;
    const ClassInfo* cls = nullptr;
    nw::Object* target = nullptr;  // the object itself or its component of class cls
    std::string name;      // the field or operation
    std::string path;
};

// --- set-up ------------------------------------------------------------------------------------

Console::Console(Engine& engine, std::ostream& out, std::ostream& err, ConsoleOptions options)
    : engine_(engine), out_(out), err_(err), options_(options), values_(engine) {
    logListener_ = LogSink::AddListener([this](const LogSink::Line& l) {
        const char* prefix = l.level == LogLevel::Error ? "error: " : l.level == LogLevel::Warning ? "warning: " : "";
        std::lock_guard lock(recordMutex_);
        logLines_.push_back(prefix + l.text);
    });
    analyticsListener_ = LogSink::AddAnalyticsListener([this](const std::string& name) {
        std::lock_guard lock(recordMutex_);
        analytics_.push_back(name);
    });
    engine_.onLoadError = [this](const std::string& error) {
        if (loadError_.empty()) loadError_ = error;
    };
}

Console::~Console() {
    LogSink::RemoveListener(logListener_);
    LogSink::RemoveAnalyticsListener(analyticsListener_);
    engine_.onLoadError = nullptr;
}

int Console::SceneIndex(std::string_view nameOrIndex, std::string* error) {
    ContentLibrary& content = engine_.content();
    // A name first: a scene may well be called "2".
    int index = content.IndexOf(nameOrIndex);
    if (index >= 0) return index;
    if (ParseNumber(nameOrIndex, index) && index >= 0 && index < static_cast<int>(content.scenes().size())) return index;
    *error = fmt::format("no scene \"{}\" in the scene list (scenes: {})", nameOrIndex,
                         JoinNames(content.scenes(), [](const SceneListEntry& e) { return e.name; }));
    return -1;
}

int Console::LoadScene(std::string_view nameOrIndex) {
    ContentLibrary& content = engine_.content();
    LoadError listError;
    if (!content.LoadSceneList(&listError)) {
        err_ << "error: cannot read the scene list: " << listError.ToString() << '\n';
        return kConsoleBadInput;
    }
    if (content.scenes().empty()) {
        err_ << "error: " << (content.root() / "scenes.json").string() << " lists no scenes\n";
        return kConsoleBadInput;
    }
    std::string name = nameOrIndex.empty() ? content.startScene() : std::string(nameOrIndex);
    std::string error;
    int index = SceneIndex(name, &error);
    if (index < 0 || !engine_.LoadSceneNow(index, &error)) {
        err_ << "error: " << (index < 0 ? error : fmt::format("scene \"{}\" does not load: {}", name, error)) << '\n';
        return kConsoleBadInput;
    }
    return kConsoleOk;
}

// --- running -----------------------------------------------------------------------------------

int Console::Run(std::istream& script, std::string source) {
    source_ = std::move(source);
    lineNumber_ = 0;
    int first = kConsoleOk;
    std::string line;
    while (!quit_ && std::getline(script, line)) {
        int status = RunLine(line);
        if (status != kConsoleOk) {
            if (first == kConsoleOk) first = status;
            if (!options_.keepGoing) return status;
        }
    }
    if (quit_)
        out_ << fmt::format("{}:{}: the game quit at frame {}; the rest of the script is skipped\n", source_,
                            lineNumber_, engine_.clock().frameCount);
    return first;
}

int Console::RunLine(std::string_view rawLine) {
    ++lineNumber_;
    line_ = std::string(Trim(rawLine));
    std::string_view text = Trim(StripComment(line_));
    if (text.empty()) return kConsoleOk;
    Words words(text);
    int status = kConsoleOk;
    try {
        std::string command = words.Next("command");
        status = Execute(command, words);
        if (!loadError_.empty()) Bad("a scene failed to load: " + std::exchange(loadError_, {}));
        if (engine_.quitRequested()) quit_ = true;  // also when asked between frames, by a call
    } catch (const LineError& e) {
        loadError_.clear();
        err_ << fmt::format("{}:{}: error: {}\n    {}\n", source_, lineNumber_, e.message, line_);
        return e.status;
    }
    return status;
}

void Console::Frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        engine_.Step();
        if (!loadError_.empty()) return;  // RunLine reports it
        if (engine_.quitRequested()) {
            quit_ = true;
            return;
        }
    }
}

int Console::Fail(const std::string& expected, const std::string& found) {
    err_ << fmt::format("{}:{}: expectation failed: {}\n    expected: {}\n    found:    {}\n", source_, lineNumber_,
                        line_, expected, found);
    return kConsoleExpectFailed;
}

int Console::Execute(std::string_view command, Words& w) {
    if (command == "frames") {
        long long n = ParseCount(w.Next("a frame count"), "the frame count");
        w.End();
        Frames(n);
    } else if (command == "seconds") {
        double s = ParseReal(w.Next("a number of seconds"), "the number of seconds");
        w.End();
        if (s < 0) Bad("the number of seconds must not be negative");
        // Whole frames at the virtual rate, rounded up so the time asked for has passed.
        double fps = 1.0 / engine_.clock().frameDuration();
        Frames(static_cast<long long>(std::ceil(s * fps - 1e-6)));
    } else if (command == "call") {
        return CmdCall(w);
    } else if (command == "get") {
        CmdGet(w);
    } else if (command == "set") {
        CmdSet(w);
    } else if (command == "expect") {
        return CmdExpect(w);
    } else if (command == "active") {
        std::string path = w.Next("PATH");
        bool on = ParseBool(w.Next("true or false"));
        w.End();
        ObjectAt(path).SetActive(on);
    } else if (command == "expect-active") {
        std::string path = w.Next("PATH");
        bool wanted = ParseBool(w.Next("true or false"));
        w.End();
        SceneObject& o = ObjectAt(path);
        if (o.activeInHierarchy() != wanted)
            return Fail(fmt::format("{} active in the hierarchy: {}", path, wanted),
                        fmt::format("{} (active self: {})", o.activeInHierarchy(), o.activeSelf()));
    } else if (command == "move") {
        std::string path = w.Next("PATH");
        Vector3 to = ParsePoint(w);
        w.End();
        nav::TeleportObject(ObjectAt(path), to);
    } else if (command == "expect-near") {
        std::string path = w.Next("PATH");
        Vector3 at = ParsePoint(w);
        double r = ParseReal(w.Next("a distance R"), "the distance");
        w.End();
        if (!(r >= 0)) Bad("the distance must not be negative");
        Vector3 p = ObjectAt(path).transform().position();
        float d = Vector3::Distance(p, at);
        if (!(d <= r))
            return Fail(fmt::format("{} within {} of ({}, {}, {})", path, r, at.x, at.y, at.z),
                        fmt::format("({}, {}, {}), {} away", p.x, p.y, p.z, d));
    } else if (command == "press") {
        CmdPress(w);
    } else if (command == "time-scale") {
        double v = ParseReal(w.Next("a time scale"), "the time scale");
        w.End();
        if (v < 0) Bad("the time scale must not be negative");
        if (v > std::numeric_limits<float>::max()) Bad(fmt::format("the time scale must be at most {}", std::numeric_limits<float>::max()));
        Time::SetTimeScale(static_cast<float>(v));
    } else if (command == "expect-time-scale") {
        double v = ParseReal(w.Next("a time scale"), "the time scale");
        w.End();
        if (std::fabs(Time::timeScale() - v) > kTolerance)
            return Fail(fmt::format("time scale {}", v), fmt::format("{}", Time::timeScale()));
    } else if (command == "scene") {
        CmdScene(w);
    } else if (command == "expect-scene") {
        std::string name = w.Name("a scene name");
        const std::string& active = engine_.ActiveScene().name();
        if (active != name) return Fail(fmt::format("active scene \"{}\"", name), fmt::format("\"{}\"", active));
    } else if (command == "expect-log") {
        return ExpectInLines(true, w.Rest("the text of a log line"));
    } else if (command == "expect-analytics") {
        std::string name = w.Next("an event name");
        w.End();
        return ExpectInLines(false, name);
    } else if (command == "echo") {
        out_ << w.RestOrEmpty() << '\n';
    } else if (command == "prefs") {
        CmdPrefs(w);
    } else if (command == "expect-pref") {
        return CmdExpectPref(w);
    } else if (command == "help") {
        w.End();
        Help();
    } else if (ads::IsAdsCommand({std::string(command)})) {
        return CmdAds(std::string(command), w);
    } else if (input::IsInputCommand({std::string(command)})) {
        CmdInput(std::string(command), w);
    } else {
        Bad(fmt::format("unknown command \"{}\" (\"help\" lists the commands)", command));
    }
    return kConsoleOk;
}

// The simulated ad networks' commands (engine/ads/AdsConsole.h).
int Console::CmdAds(std::string command, Words& w) {
    std::vector<std::string> words = {std::move(command)};
    while (!w.Done()) words.push_back(w.Next("a word"));
    std::string error, output;
    bool expectFailed = false;
    bool ok = ads::HandleAdsCommand(words, &error, &output, &expectFailed);
    if (!output.empty()) out_ << output << (output.back() == '\n' ? "" : "\n");
    if (ok) return kConsoleOk;
    if (!expectFailed) Bad(error);
    err_ << fmt::format("{}:{}: expectation failed: {}\n    {}\n", source_, lineNumber_, line_, error);
    return kConsoleExpectFailed;
}

// The player's input: key, look, stick, touch (engine/input/InputConsole.h).
void Console::CmdInput(std::string command, Words& w) {
    std::vector<std::string> words = {std::move(command)};
    while (!w.Done()) words.push_back(w.Next("a word"));
    std::string error;
    if (!input::HandleInputCommand(words, &error)) Bad(error);
}

// --- objects and members -------------------------------------------------------------------------

SceneObject& Console::ObjectAt(std::string_view path) {
    if (!ConsoleValueContext::IsPath(path))
        Bad(fmt::format("\"{}\" is not a path: write /Root/Child or Scene:/Root/Child", path));
    if (SceneObject* o = ConsoleValueContext::FindObject(path)) return *o;
    std::string roots;
    for (Scene* s : engine_.LoadedScenes())
        for (SceneObject* r : s->roots())
            if (!r->IsDestroyed()) roots += (roots.empty() ? "" : ", ") + s->name() + ":" + r->Path();
    Bad(fmt::format("no object at {} (root objects: {})", path, roots.empty() ? "none" : roots));
}

Console::Member Console::Resolve(std::string_view path, std::string_view classAndMember) {
    size_t dot = classAndMember.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == classAndMember.size())
        Bad(fmt::format("expected Class.member, found \"{}\"", classAndMember));
    Member m;
    m.path = std::string(path);
    m.object = &ObjectAt(path);
    std::string className(classAndMember.substr(0, dot));
    m.name = std::string(classAndMember.substr(dot + 1));
    const ClassInfo* cls = ClassRegistry::Get().Find(className);
    if (!cls) Bad(fmt::format("unknown class \"{}\"", className));
    if (cls->kind == ClassKind::SceneObject) {
        m.target = m.object;
    } else {
        m.target = m.object->GetComponent(*cls);
        if (!m.target) Bad(fmt::format("no {} on {} (it has: {})", className, path, ClassesOn(*m.object)));
    }
    m.cls = cls;
    return m;
}

Json Console::ParseValue(std::string_view text, std::string_view what) {
    text = Trim(text);
    if (text.empty()) Bad(fmt::format("missing {}", what));
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        Bad(fmt::format("{} must be JSON (strings in double quotes, vectors as [x, y, z], null for none), found {}",
                        what, text));
    }
}

namespace {

// A call line after the operation: JSON values separated by spaces, NAME=VALUE for an argument
// by name, then optionally `=> EXPECTED` to check the result.
struct CallLine {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> named;
    std::optional<std::string> expected;
};

// Where the JSON value at the start of s ends: strings and brackets may hold spaces.
size_t ValueEnd(std::string_view s) {
    auto skipString = [&](size_t i) {  // i at the opening quote; returns the index after the closing one
        for (++i; i < s.size() && s[i] != '"'; i += s[i] == '\\' ? 2 : 1) {}
        return std::min(i + 1, s.size());
    };
    if (s[0] == '"') return skipString(0);
    if (s[0] == '[' || s[0] == '{') {
        int depth = 0;
        for (size_t i = 0; i < s.size();) {
            if (s[i] == '"') {
                i = skipString(i);
                continue;
            }
            if (s[i] == '[' || s[i] == '{') ++depth;
            else if ((s[i] == ']' || s[i] == '}') && --depth == 0) return i + 1;
            ++i;
        }
        return s.size();
    }
    size_t i = 0;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    return i;
}

CallLine SplitCallLine(std::string_view rest) {
    CallLine line;
    rest = Trim(rest);
    while (!rest.empty()) {
        if (rest.substr(0, 2) == "=>") {
            std::string_view expected = Trim(rest.substr(2));
            if (expected.empty()) Bad("missing the expected result after =>");
            line.expected = std::string(expected);
            break;
        }
        size_t name = 0;
        while (name < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[name])) || rest[name] == '_')) ++name;
        std::string argName;
        if (name > 0 && name < rest.size() && rest[name] == '=' && !std::isdigit(static_cast<unsigned char>(rest[0]))) {
            argName = std::string(rest.substr(0, name));
            rest = rest.substr(name + 1);
            if (rest.empty() || IsSpace(rest[0])) Bad(fmt::format("missing the value of {}=", argName));
        }
        const size_t end = ValueEnd(rest);
        std::string value(rest.substr(0, end));
        rest = Trim(rest.substr(end));
        if (!argName.empty()) line.named.emplace_back(std::move(argName), std::move(value));
        else if (!line.named.empty()) Bad(fmt::format("argument {} by position after one by name", value));
        else line.positional.push_back(std::move(value));
    }
    return line;
}

// "Spawn(count: int, delay: float = 1)": an overload as messages show it.
std::string Signature(const MethodInfo& m) {
    PlainValueContext plain;
    std::string s;
    for (const ArgInfo& a : m.args) {
        if (!s.empty()) s += ", ";
        s += a.name.empty() ? a.type->name : a.name + ": " + a.type->name;
        if (a.byDefault) s += " = " + Show(EncodeValue(*a.type, a.byDefault->get(), plain));
    }
    return m.name + "(" + s + ")";
}

std::string ShowArgs(const CallArgs& args) {
    if (args.positional.empty() && args.named.empty()) return "no argument";
    std::string s;
    for (const Json& v : args.positional) s += (s.empty() ? "" : ", ") + Show(v);
    for (const auto& [name, v] : args.named) s += (s.empty() ? "" : ", ") + name + "=" + Show(v);
    return (args.positional.size() + args.named.size() == 1 ? "the argument " : "the arguments ") + s;
}

}  // namespace

int Console::CmdCall(Words& w) {
    std::string path = w.Next("PATH");
    Member m = Resolve(path, w.Next("Class.Operation"));
    CallLine line = SplitCallLine(w.RestOrEmpty());
    CallArgs args;
    for (size_t i = 0; i < line.positional.size(); ++i)
        args.positional.push_back(ParseValue(line.positional[i], line.positional.size() == 1 ? "the argument" : fmt::format("argument {}", i + 1)));
    for (const auto& [name, text] : line.named) args.named.emplace_back(name, ParseValue(text, "the argument " + name));
    std::optional<Json> expected;
    if (line.expected) expected = ParseValue(*line.expected, "the expected result");

    auto methods = m.cls->FindMethods(m.name);
    if (methods.empty())
        Bad(fmt::format("{} has no operation \"{}\" (operations: {})", m.cls->name, m.name,
                        JoinNames(m.cls->methods, [](const MethodInfo& x) { return x.name; })));
    // The first overload the arguments fit is called.
    const MethodInfo* chosen = nullptr;
    for (const MethodInfo* x : methods) {
        values_.ClearError();
        if (AcceptsArgs(*x, args, values_)) {
            chosen = x;
            break;
        }
    }
    if (!chosen) {
        std::string forms;
        for (const MethodInfo* x : methods) forms += (forms.empty() ? "" : " or ") + Signature(*x);
        std::string why;
        if (methods.size() == 1) {
            // One form: say which argument did not fit.
            values_.ClearError();
            std::vector<Value> scratch;
            struct Checking final : ValueContext {
                ValueContext& outer;
                explicit Checking(ValueContext& o) : outer(o) { checkOnly_ = true; }
                bool ResolveRef(const Json& v, const ClassInfo& c, Object*& out) override { return outer.ResolveRef(v, c, out); }
                Json EncodeRef(const Object* t) override { return outer.EncodeRef(t); }
            } checking(values_);
            DecodeArgs(*methods.front(), args, checking, scratch);
            if (checking.Failed())
                why = fmt::format(" ({}{})", checking.ErrorPointer().empty() ? "" : checking.ErrorPointer().substr(1) + ": ",
                                  checking.Error());
        }
        Bad(fmt::format("{}.{} takes {}; found {}{}", m.cls->name, m.name, forms, ShowArgs(args), why));
    }
    values_.ClearError();
    Json result;
    void* self = chosen->isStatic ? nullptr : chosen->owner->cast(m.target);
    if (!CallWithJson(*chosen, self, args, values_, &result))
        Bad(fmt::format("bad argument for {}.{}: {}", m.cls->name, m.name, values_.Error()));
    if (expected) {
        if (!chosen->result) Bad(fmt::format("{} returns nothing to check", Signature(*chosen)));
        if (!Near(result, *expected)) return Fail(fmt::format("{}.{} => {}", m.cls->name, m.name, Show(*expected)), Show(result));
        return kConsoleOk;
    }
    if (!result.is_null()) out_ << fmt::format("{} {}.{} = {}\n", path, m.cls->name, m.name, Show(result));
    return kConsoleOk;
}

namespace {
const FieldInfo& FieldOf(const ClassInfo& cls, const std::string& name) {
    const FieldInfo* f = cls.FindField(name);
    if (!f)
        Bad(fmt::format("{} has no field \"{}\" (fields: {})", cls.name, name,
                        JoinNames(cls.AllFields(), [](const FieldInfo* x) { return x->name; })));
    return *f;
}
}  // namespace

struct Console::NamedField {
    std::string path, member;
    void* self;  // the field's owner class's pointer to the target
    const FieldInfo& field;
};

Console::NamedField Console::FieldNamed(Words& w, bool lineEnds) {
    std::string path = w.Next("PATH");
    std::string member = w.Next("Class.field");
    if (lineEnds) w.End();
    Member m = Resolve(path, member);
    const FieldInfo& f = FieldOf(*m.cls, m.name);
    return {std::move(path), std::move(member), f.owner->cast(m.target), f};
}

void Console::CmdGet(Words& w) {
    NamedField n = FieldNamed(w, true);
    Json value = n.field.get(n.self, values_);
    out_ << fmt::format("{} {} = {}\n", n.path, n.member, Show(value));
}

void Console::CmdSet(Words& w) {
    NamedField n = FieldNamed(w, false);
    const FieldInfo& f = n.field;
    Json value = ParseValue(w.RestOrEmpty(), "the VALUE");
    if (f.readOnly) Bad(fmt::format("{} is read-only", n.member));
    values_.ClearError();
    if (!f.set(n.self, value, values_)) {
        std::string where = values_.ErrorPointer().empty() ? "" : " at " + values_.ErrorPointer();
        Bad(fmt::format("{} ({}){}: {}", n.member, f.typeName, where, values_.Error()));
    }
}

int Console::CmdExpect(Words& w) {
    NamedField n = FieldNamed(w, false);
    Json wanted = ParseValue(w.RestOrEmpty(), "the VALUE");
    Json found = n.field.get(n.self, values_);
    if (!Near(found, wanted)) return Fail(Show(wanted), Show(found));
    return kConsoleOk;
}

void Console::CmdPress(Words& w) {
    std::string path = w.Next("PATH");
    w.End();
    SceneObject& o = ObjectAt(path);
    for (const auto& c : o.components()) {
        for (const MethodInfo* m : c->GetClass().FindMethods("Press")) {
            if (m->arity != 0) continue;
            Json result;
            m->invokeJson(m->owner->cast(c.get()), nullptr, values_, &result);
            if (result.is_boolean() && !result.get<bool>())
                out_ << fmt::format("{}: the {} did not react (not interactable, inactive or disabled)\n", path,
                                    c->GetClass().name);
            return;
        }
    }
    Bad(fmt::format("no button on {} (it has: {})", path, ClassesOn(o)));
}

void Console::CmdScene(Words& w) {
    std::string name = w.Name("a scene name or build index");
    if (engine_.content().scenes().empty()) {
        LoadError e;
        if (!engine_.content().LoadSceneList(&e)) Bad("cannot read the scene list: " + e.ToString());
    }
    std::string error;
    int index = SceneIndex(name, &error);
    if (index < 0) Bad(error);
    if (!engine_.LoadSceneNow(index, &error)) Bad(fmt::format("scene \"{}\" does not load: {}", name, error));
}

// --- log and analytics ---------------------------------------------------------------------------

int Console::ExpectInLines(bool log, std::string_view wanted) {
    std::vector<std::string> lines;
    size_t& cursor = log ? logCursor_ : analyticsCursor_;
    {
        std::lock_guard lock(recordMutex_);
        lines = log ? logLines_ : analytics_;
    }
    for (size_t i = cursor; i < lines.size(); ++i) {
        if (log ? lines[i].find(wanted) != std::string::npos : lines[i] == wanted) {
            cursor = i;
            return kConsoleOk;
        }
    }
    std::string found;
    size_t from = cursor, shown = 0;
    for (size_t i = from; i < lines.size() && shown < 8; ++i, ++shown) found += "\n      " + lines[i];
    if (from + shown < lines.size()) found += fmt::format("\n      ... and {} more", lines.size() - from - shown);
    const char* what = log ? "log lines" : "analytics events";
    if (found.empty())
        found = fmt::format("no {} {}", what, from == 0 ? "at all" : "from the last one matched on");
    else
        found = fmt::format("{} {}:{}", what, from == 0 ? "so far" : "from the last one matched on", found);
    return Fail(log ? fmt::format("a log line containing \"{}\"", wanted) : fmt::format("analytics event \"{}\"", wanted),
                found);
}

// --- preferences ---------------------------------------------------------------------------------

namespace {
std::string ShowPref(const PrefValue& v) {
    switch (v.kind) {
        case PrefKind::Int: return fmt::format("{} (int)", v.i);
        case PrefKind::Float: return fmt::format("{} (float)", v.f);
        case PrefKind::String: return fmt::format("{} (string)", Json(v.s).dump());
    }
    return "?";
}
}  // namespace

void Console::CmdPrefs(Words& w) {
    std::string action = w.Next("get, set or delete-all");
    PreferenceStore& prefs = Prefs();
    if (action == "get") {
        std::string name = w.Next("a preference name");
        w.End();
        auto v = prefs.Find(name);
        out_ << fmt::format("pref {} = {}\n", Json(name).dump(), v ? ShowPref(*v) : std::string("not set"));
    } else if (action == "set") {
        std::string name = w.Next("a preference name");
        std::string kind = w.Next("int, float or string");
        if (kind == "int") {
            std::string text = w.Next("an int");
            w.End();
            int v = 0;
            if (!ParseNumber(text, v)) Bad(fmt::format("expected an int, found \"{}\"", text));
            prefs.SetInt(name, v);
        } else if (kind == "float") {
            double v = ParseReal(w.Next("a float"), "the value");
            w.End();
            if (std::fabs(v) > 3.4e38) Bad("the value is out of the range of a float");
            prefs.SetFloat(name, static_cast<float>(v));
        } else if (kind == "string") {
            // Quoted: a JSON string (spaces kept); otherwise the rest of the line as written.
            std::string rest = w.RestOrEmpty();
            std::string value = rest;
            if (!rest.empty() && rest[0] == '"') {
                Words quoted(rest);
                value = quoted.Next("the string");
                quoted.End();
            }
            prefs.SetString(name, value);
        } else {
            Bad(fmt::format("expected int, float or string, found \"{}\"", kind));
        }
    } else if (action == "delete-all") {
        w.End();
        prefs.DeleteAll();
    } else {
        Bad(fmt::format("expected prefs get, prefs set or prefs delete-all, found \"prefs {}\"", action));
    }
}

int Console::CmdExpectPref(Words& w) {
    std::string name = w.Next("a preference name");
    Json wanted = ParseValue(w.RestOrEmpty(), "the VALUE");
    if (!wanted.is_null() && !wanted.is_number() && !wanted.is_string())
        Bad("the VALUE of a preference is a number, a string or null (not set)");
    auto v = Prefs().Find(name);
    bool ok = false;
    if (!v) ok = wanted.is_null();
    else if (v->kind == PrefKind::String) ok = wanted.is_string() && wanted.get<std::string>() == v->s;
    else if (wanted.is_number()) ok = Near(v->kind == PrefKind::Int ? Json(v->i) : Json(v->f), wanted);
    if (!ok) return Fail(fmt::format("pref {} = {}", Json(name).dump(), wanted.is_null() ? "not set" : Show(wanted)),
                         v ? ShowPref(*v) : std::string("not set"));
    return kConsoleOk;
}

void Console::Help() {
    out_ << "commands (docs/console.md has the details):\n"
            "  frames N | seconds S\n"
            "  call PATH Class.Operation [ARG] | get PATH Class.field | set PATH Class.field VALUE\n"
            "  expect PATH Class.field VALUE | active PATH true|false | expect-active PATH true|false\n"
            "  press PATH | time-scale V | expect-time-scale V | scene NAME|INDEX | expect-scene NAME\n"
            "  expect-log TEXT | expect-analytics NAME | echo TEXT\n"
            "  move PATH X Y Z | expect-near PATH X Y Z R\n"
            "  prefs get NAME | prefs set NAME int|float|string VALUE | prefs delete-all | expect-pref NAME VALUE\n"
            "  ads NETWORK ... | expect-ad NETWORK OP KIND COUNT (simulated ad networks)\n"
            "  key NAME down|up|tap | look DX DY | stick left|right X Y | touch ID down|move|up X Y\n";
}

}  // namespace nw
