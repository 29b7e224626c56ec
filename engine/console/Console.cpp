/*
 * Runs console scripts against the engine, a line at a time. Run feeds lines to RunLine, which
 * strips the comment, finds the command by its first word and runs it with the remaining words.
 * Bad input leaves a command as an exception that RunLine reports with source and line number,
 * while a failed expectation prints its own report and comes back as a status. Commands on members
 * go through Resolve and FieldNamed, which turn a path and Class.member into a target and its
 * reflected field. Load errors and quit requests are noted on the side and looked at after the
 * command.
 */
#include "engine/console/Console.h"

#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleValues.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/Scene.h"
#include "nw/Asset.h"
#include "nw/Class.h"
#include "nw/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

namespace nw {

namespace {

// A '#' at the start of a line or after a space, outside double quotes, starts a comment.
std::string_view StripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes a backslash takes the next character with it, so an escaped quote does not
        // end the string and a '#' further on in it stays text.
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '#' && (i == 0 || IsConsoleSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// Succeeds when the whole text is a number: from_chars stops at the first character it can't use,
// so the end is compared too, and "5x" fails, as does "1.5" read into an integer. It also refuses
// a leading plus, which is why one is taken off first.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string ClassesOn(const SceneObject& o) {
    std::string s = "SceneObject";
    for (const auto& c : o.components()) s += ", " + c->GetClass().name;
    return s;
}

}  // namespace

// --- reading arguments ---------------------------------------------------------------------------

namespace console_args {

long long Count(std::string_view text, std::string_view what) {
    long long n = 0;
    if (!ParseNumber(text, n) || n < 0)
        ConsoleBad(fmt::format("{} must be a whole number of 0 or more, found \"{}\"", what, text));
    return n;
}

long long Whole(std::string_view text, std::string_view what, long long min, long long max) {
    long long n = 0;
    if (!ParseNumber(text, n) || n < min || n > max)
        ConsoleBad(fmt::format("{} must be a whole number from {} to {}, found \"{}\"", what, min, max, text));
    return n;
}

double Real(std::string_view text, std::string_view what) {
    double v = 0;
    // from_chars accepts "inf" and "nan" as numbers, so they have to be refused separately.
    if (!ParseNumber(text, v) || !std::isfinite(v)) ConsoleBad(fmt::format("{} must be a number, found \"{}\"", what, text));
    return v;
}

// A number that must fit a float: what the engine keeps positions, distances and scales in.
float Float(std::string_view text, std::string_view what) {
    // The range is checked while the value is still a double, because converting one that a float
    // cannot hold is undefined behaviour.
    double v = Real(text, what);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        ConsoleBad(fmt::format("{} is out of the range of a float, found \"{}\"", what, text));
    return static_cast<float>(v);
}

Vector3 Point(ConsoleWords& w) {
    // Reading in separate statements fixes the order in which the words are taken, and names the
    // missing one in the error.
    float x = Float(w.Next("X"), "X");
    float y = Float(w.Next("Y"), "Y");
    float z = Float(w.Next("Z"), "Z");
    return {x, y, z};
}

bool Bool(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    // ConsoleBad does not return, which is why no value follows here and why callers use a pointer
    // straight after their null check.
    ConsoleBad(fmt::format("expected true or false, found \"{}\"", text));
}

}  // namespace console_args

// --- set-up ------------------------------------------------------------------------------------

Console::Console(Engine& engine, std::ostream& out, std::ostream& err, ConsoleOptions options)
    : engine_(engine), out_(out), err_(err), options_(options), values_(engine) {
    // The listeners append under recordMutex_, so anything else that touches the recorded lines
    // has to take the same lock.
    logListener_ = LogSink::AddListener([this](const LogSink::Line& l) {
        const char* prefix = l.level == LogLevel::Error ? "error: " : l.level == LogLevel::Warning ? "warning: " : "";
        std::lock_guard lock(recordMutex_);
        log_.lines.push_back(prefix + l.text);
    });
    analyticsListener_ = LogSink::AddAnalyticsListener([this](const std::string& name) {
        std::lock_guard lock(recordMutex_);
        analytics_.lines.push_back(name);
    });
    // Keeps the first failure until RunLine reports it; later ones are often a consequence and
    // would hide the cause.
    engine_.onLoadError = [this](const std::string& error) {
        if (loadError_.empty()) loadError_ = error;
    };
}

// The listeners and the load hook capture this, so they must be detached before the members they
// write to are destroyed.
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
    // Reached when no scene has that name. With three scenes "2" is the last valid index and "3"
    // is refused. error must not be null, since the failure below writes through it.
    if (ParseNumber(nameOrIndex, index) && index >= 0 && index < static_cast<int>(content.scenes().size())) return index;
    *error = fmt::format("no scene {} in the scene list (scenes: {})", QuoteConsoleText(nameOrIndex),
                         JoinConsoleNames(content.scenes(), [](const SceneListEntry& e) { return e.name; }));
    return -1;
}

// Reads the scene list again on each call, then loads the named scene, or the list's start scene
// when the name is empty. It runs outside a script line, so problems are printed without a source
// and line number.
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
    int first = kConsoleOk;  // this script's own, whatever ran before it
    std::string line;
    while (!quit() && std::getline(script, line)) {
        int status = RunLine(line);
        if (status != kConsoleOk) {
            if (first == kConsoleOk) first = status;
            // Without keepGoing the first failing line ends the script. With it the rest still
            // runs, but the status returned stays that of the first failure.
            if (!options_.keepGoing) return status;
        }
    }
    // getline ends the loop both at the end of the file and on a read error; bad() tells the
    // second from the first.
    if (!quit() && script.bad()) {
        // A directory, or a file that fails part way: nothing may pass for a script that ran.
        err_ << fmt::format("{}:{}: error: the script cannot be read on from here\n", source_, lineNumber_ + 1);
        if (firstFailure_ == kConsoleOk) firstFailure_ = kConsoleBadInput;
        return first == kConsoleOk ? kConsoleBadInput : first;
    }
    if (quit_)
        out_ << fmt::format("{}:{}: the game quit at frame {}; the rest of the script is skipped\n", source_,
                            lineNumber_, engine_.clock().frameCount);
    return first;
}

// Runs one line and returns its status; blank and comment-only lines count as successful.
// Exceptions derived from std::exception and ConsoleError end here, so one bad line cannot end the
// process, and whether to go on is left to Run.
int Console::RunLine(std::string_view rawLine) {
    ++lineNumber_;
    // Kept whole, comment included, because the error reports quote it. The text parsed below is a
    // view into this string.
    line_ = std::string(TrimConsoleText(rawLine));
    std::string_view text = TrimConsoleText(StripComment(line_));
    if (text.empty()) return kConsoleOk;
    ConsoleWords words(text);
    int status = kConsoleOk;
    std::string error;
    try {
        std::string name = words.Next("command");
        const ConsoleCommand* command = FindConsoleCommand(name);
        if (!command)
            ConsoleBad(fmt::format("unknown command {} (\"help\" lists the commands)", QuoteConsoleText(name)));
        {
            Engine::HandlerScope handler(engine_);  // a load the line asks for waits until it returns
            status = command->run(*this, words);
        }
        // Looked at once the handler scope has closed, as a load held back until then may fail at
        // that moment. The exchange empties loadError_, so the next line is not blamed for it.
        if (!loadError_.empty()) ConsoleBad("a scene failed to load: " + std::exchange(loadError_, {}));
        if (engine_.quitRequested()) quit_ = true;  // also when asked between frames, by a call
    } catch (const ConsoleError& e) {
        status = e.status;
        error = e.message;
    } catch (const std::exception& e) {
        // An operation that throws (an index out of range) ends the line, not the process.
        status = kConsoleBadInput;
        error = fmt::format("the command stopped with an exception: {}", e.what());
    }
    // An empty error with a failing status means the command has already printed its report, as
    // Fail does. The pending load error is dropped here so that it does not surface on a later
    // line.
    if (!error.empty()) {
        loadError_.clear();
        err_ << fmt::format("{}:{}: error: {}\n    {}\n", source_, lineNumber_, error, line_);
    }
    // Outlives a single script, unlike the local status in Run: it holds the first failure of any
    // line this console has run.
    if (status != kConsoleOk && firstFailure_ == kConsoleOk) firstFailure_ = status;
    return status;
}

// Steps the engine up to count times, stopping after the frame in which a scene load failed or a
// quit was requested. The limit is checked first, so a refused count runs no frames at all.
void Console::Frames(long long count) {
    if (count > kConsoleMaxFrames)
        ConsoleBad(fmt::format("{} frames is more than one command may run ({} at most)", count, kConsoleMaxFrames));
    for (long long i = 0; i < count; ++i) {
        engine_.Step();
        if (!loadError_.empty()) return;  // RunLine reports it
        if (engine_.quitRequested()) {
            quit_ = true;
            return;
        }
    }
}

// Returns a status instead of throwing, so RunLine does not print a second error for the same
// line.
int Console::Fail(const std::string& expected, const std::string& found) {
    err_ << fmt::format("{}:{}: expectation failed: {}\n    expected: {}\n    found:    {}\n", source_, lineNumber_,
                        line_, expected, found);
    return kConsoleExpectFailed;
}

int Console::FailMessage(const std::string& message) {
    err_ << fmt::format("{}:{}: expectation failed: {}\n    {}\n", source_, lineNumber_, line_, message);
    return kConsoleExpectFailed;
}

// --- objects and members -------------------------------------------------------------------------

namespace {
constexpr std::string_view kAssetPrefix = "asset:";
constexpr std::string_view kStaticPrefix = "static:";
// substr shortens itself to what is there, so a path shorter than the prefix compares unequal and
// needs no length check.
bool IsAssetPath(std::string_view path) { return path.substr(0, kAssetPrefix.size()) == kAssetPrefix; }
bool IsStaticPath(std::string_view path) { return path.substr(0, kStaticPrefix.size()) == kStaticPrefix; }

std::string StaticClassNames() {
    std::vector<std::string> names;
    for (const ClassInfo* c : ClassRegistry::Get().All())
        if (c->kind == ClassKind::Static) names.push_back(c->name);
    // Sorted so that the message does not depend on the registry's order.
    std::sort(names.begin(), names.end());
    return JoinConsoleNames(names, [](const std::string& n) { return n; });
}
}  // namespace

SceneObject& Console::ObjectAt(std::string_view path) {
    if (!ConsoleValueContext::IsPath(path))
        ConsoleBad(fmt::format("{} is not a path: write /Root/Child, Scene:/Root/Child, asset:data/file.json or static:Class",
                               QuoteConsoleText(path)));
    // A failed lookup lists the live roots of the loaded scenes as Scene:/Root, a form that can be
    // typed back as a path.
    if (SceneObject* o = ConsoleValueContext::FindObject(path)) return *o;
    std::string roots;
    for (Scene* s : engine_.LoadedScenes())
        for (SceneObject* r : s->roots())
            if (!r->IsDestroyed()) roots += (roots.empty() ? "" : ", ") + s->name() + ":" + ConsoleValueContext::PathOf(*r);
    ConsoleBad(fmt::format("no object at {} (root objects: {})", path, roots.empty() ? "none" : roots));
}

Asset& Console::AssetAt(std::string_view path) {
    std::string file(path.substr(kAssetPrefix.size()));
    if (file.empty()) ConsoleBad("missing the content path after asset: (asset:data/levels.json)");
    LoadError e;
    Asset* asset = engine_.content().GetAsset(file, &e);
    if (!asset) ConsoleBad(fmt::format("no asset at {}: {}", path, e.ToString()));
    return *asset;
}

// Turns a path and "Class.member" into the class and the object to use it on. A static: path gives
// a class without a target, an asset: path gives the asset, and other paths give the scene object
// or its component. Whether the member exists is not checked here: FieldNamed does that for
// fields.
Console::Member Console::Resolve(std::string_view path, std::string_view classAndMember) {
    size_t dot = classAndMember.find('.');
    // Splits at the first dot and wants text on both sides: "Light.color" passes, while ".color",
    // "Light." and "Light" are refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == classAndMember.size())
        ConsoleBad(fmt::format("expected Class.member, found {}", QuoteConsoleText(classAndMember)));
    Member m;
    m.path = std::string(path);
    std::string className(classAndMember.substr(0, dot));
    m.name = std::string(classAndMember.substr(dot + 1));
    if (IsStaticPath(path)) {
        // A class of statics: its fields and operations belong to no object.
        std::string_view staticName = path.substr(kStaticPrefix.size());
        const ClassInfo* cls = ClassRegistry::Get().Find(staticName);
        if (!cls || cls->kind != ClassKind::Static)
            ConsoleBad(fmt::format("no static class {} (static classes: {})", QuoteConsoleText(staticName), StaticClassNames()));
        if (className != cls->name)
            ConsoleBad(fmt::format("{} has the members of {}: write {}.{}", path, cls->name, cls->name, m.name));
        m.cls = cls;
        return m;  // no target
    }
    if (IsAssetPath(path)) {
        m.asset = &AssetAt(path);
        const ClassInfo* cls = ClassRegistry::Get().Find(className);
        if (!cls) ConsoleBad(fmt::format("unknown class {}", QuoteConsoleText(className)));
        // IsA lets the member be written with a base class of the asset, not just its exact class.
        if (!m.asset->IsA(*cls))
            ConsoleBad(fmt::format("{} is a {}, not a {}", path, m.asset->GetClass().name, className));
        m.cls = cls;
        m.target = m.asset;
        return m;
    }
    m.object = &ObjectAt(path);
    const ClassInfo* cls = ClassRegistry::Get().Find(className);
    if (!cls) ConsoleBad(fmt::format("unknown class {}", QuoteConsoleText(className)));
    // The object is not among its own components, so SceneObject members are aimed at it directly.
    if (cls->kind == ClassKind::SceneObject) {
        m.target = m.object;
    } else {
        m.target = m.object->GetComponent(*cls);
        if (!m.target) ConsoleBad(fmt::format("no {} on {} (it has: {})", className, path, ClassesOn(*m.object)));
    }
    m.cls = cls;
    return m;
}

namespace {
const FieldInfo& FieldOf(const ClassInfo& cls, const std::string& name) {
    const FieldInfo* f = cls.FindField(name);
    if (!f)
        ConsoleBad(fmt::format("{} has no field \"{}\" (fields: {})", cls.name, name,
                               JoinConsoleNames(cls.AllFields(), [](const FieldInfo* x) { return x->name; })));
    return *f;
}
}  // namespace

// A field ready for get or set. The field is held by reference, so it must not outlive the class
// information it comes from.
struct Console::NamedField {
    std::string path, member;
    void* self;  // the field's owner class's pointer to the target
    const FieldInfo& field;
};

// Reads PATH and Class.field. With lineEnds any further word is an error, raised before the path
// is looked up; otherwise the remaining words are left for the caller to read as the value.
Console::NamedField Console::FieldNamed(ConsoleWords& w, bool lineEnds) {
    std::string path = w.Next("PATH");
    std::string member = w.Next("Class.field");
    if (lineEnds) w.End();
    Member m = Resolve(path, member);
    const FieldInfo& f = FieldOf(*m.cls, m.name);
    // The field may be declared in a base class, so the pointer is converted to the class that
    // owns it. Static fields get null, as they belong to no object.
    return {std::move(path), std::move(member), f.isStatic || !m.target ? nullptr : f.owner->cast(m.target), f};
}

void Console::CmdGet(ConsoleWords& w) {
    NamedField n = FieldNamed(w, true);
    Json value = n.field.get(n.self, values_);
    out_ << fmt::format("{} {} = {}\n", n.path, n.member, ShowConsoleValue(value));
}

// The value is parsed before anything is changed, so a malformed one leaves the field as it was.
void Console::CmdSet(ConsoleWords& w) {
    NamedField n = FieldNamed(w, false);
    const FieldInfo& f = n.field;
    Json value = ParseConsoleValue(w.RestOrEmpty(), "the VALUE");
    if (f.readOnly) ConsoleBad(fmt::format("{} is read-only", n.member));
    // Clears what an earlier conversion left, so the message below speaks of this set alone.
    values_.ClearError();
    if (!f.set(n.self, value, values_)) {
        std::string where = values_.ErrorPointer().empty() ? "" : " at " + values_.ErrorPointer();
        ConsoleBad(fmt::format("{} ({}){}: {}", n.member, f.typeName, where, values_.Error()));
    }
}

int Console::CmdExpect(ConsoleWords& w) {
    NamedField n = FieldNamed(w, false);
    ConsoleExpected wanted = ParseConsoleExpected(w.RestOrEmpty(), "the VALUE");
    Json found = n.field.get(n.self, values_);
    // Compared as JSON, with the tolerance that was parsed along with the expected value.
    if (!ConsoleValuesMatch(found, wanted.value, wanted.tolerance, wanted.tolerant))
        return Fail(ShowConsoleValue(wanted.value), ShowConsoleValue(found));
    return kConsoleOk;
}

// Finds the button by reflection: the first component with a Press method that takes no arguments
// is pressed, and the search ends there. A press that reports false prints a note but does not
// fail the line, so a script has to check the effect with an expectation.
void Console::CmdPress(ConsoleWords& w) {
    std::string path = w.Next("PATH");
    w.End();
    SceneObject& o = ObjectAt(path);
    for (const auto& c : o.components()) {
        for (const MethodInfo* m : c->GetClass().FindMethods("Press")) {
            if (m->arity != 0) continue;
            Json result;
            m->invokeJson(m->owner->cast(c.get()), nullptr, values_, &result);
            // The type is tested first because get<bool> throws on other JSON, such as the null
            // left by a Press that returns nothing.
            if (result.is_boolean() && !result.get<bool>())
                out_ << fmt::format("{}: the {} did not react (not interactable, inactive or disabled)\n", path,
                                    c->GetClass().name);
            return;
        }
    }
    ConsoleBad(fmt::format("no button on {} (it has: {})", path, ClassesOn(o)));
}

void Console::CmdScene(ConsoleWords& w) {
    std::string name = w.Name("a scene name or build index");
    // The list is read here only when it is still empty, unlike in LoadScene, which reads it each
    // time.
    if (engine_.content().scenes().empty()) {
        LoadError e;
        if (!engine_.content().LoadSceneList(&e)) ConsoleBad("cannot read the scene list: " + e.ToString());
    }
    std::string error;
    int index = SceneIndex(name, &error);
    if (index < 0) ConsoleBad(error);
    if (!engine_.LoadSceneNow(index, &error)) ConsoleBad(fmt::format("scene \"{}\" does not load: {}", name, error));
}

}  // namespace nw
