#pragma once
// The headless console: runs a script of commands against an engine, one command a line, and
// returns the exit status of the run. docs/console.md lists the commands; ConsoleCommands.h is
// the table they come from and says how to add one.
//
//   nw::Engine engine(nw::EngineOptions{.contentDir = dir});
//   nw::Console console(engine, std::cout, std::cerr);
//   int status = console.LoadScene("");          // the start scene of the list
//   if (status == 0) status = console.Run(script, "demo.nwc");
#include "engine/console/ConsoleValueContext.h"
#include "engine/console/ConsoleWords.h"

#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Engine;
class SceneObject;
class Component;
class Asset;

// Exit statuses of the executable.
enum ConsoleStatus : int {
    kConsoleOk = 0,
    kConsoleExpectFailed = 1,  // an expect… line did not hold
    kConsoleBadInput = 2,      // bad command line, script line, path or scene data
};

// The most frames one command may run: a mistyped count ends with a message instead of a run
// that never returns (a million frames is over four hours of game time at 60 fps).
constexpr long long kConsoleMaxFrames = 1'000'000;

struct ConsoleOptions {
    // Go on after a failed expectation or a bad line (someone typing at a terminal); the run then
    // returns the first failure's status. Scripts stop at the first one.
    bool keepGoing = false;
};

class Console {
public:
    // Records every log line and analytics event from here on, for the log expectations.
    // Its own output goes to `out`, errors and failed expectations to `err`; neither reaches the log.
    Console(Engine& engine, std::ostream& out, std::ostream& err, ConsoleOptions options = {});
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Loads the scene list and then a scene by name or build index (empty: the list's start
    // scene). Returns kConsoleOk, or kConsoleBadInput after printing the load error.
    int LoadScene(std::string_view nameOrIndex);

    // Runs every line of the script; `source` names it in messages. Stops at the first failure
    // (unless keepGoing), at `quit` or when the game quits. A script that cannot be read to its
    // end is bad input.
    int Run(std::istream& script, std::string source);
    // Runs one line as the next line of the current source.
    int RunLine(std::string_view line);
    // The first failure of every line run so far (kConsoleOk if none): a typed session's status.
    int firstFailure() const { return firstFailure_; }

    // True once the game quit or a `quit` line ended the session.
    bool quit() const { return quit_ || quitAsked_; }

    // --- for commands (ConsoleCommands.h) ---
    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    // Prints a failed expectation of the current line and returns kConsoleExpectFailed.
    int Fail(const std::string& expected, const std::string& found);
    // The same, with one sentence saying what did not hold.
    int FailMessage(const std::string& message);
    // The object at a path; a bad line when there is none.
    SceneObject& ObjectAt(std::string_view path);
    // Runs frames, stopping early when the game quits or a scene fails to load.
    void Frames(long long count);
    ConsoleValueContext& values() { return values_; }

    struct Builtins;  // the console's own commands (ConsoleBuiltins.h)

private:
    // What a PATH Class.member pair names: an object's own member, a component's, an asset's.
    struct Member {
        SceneObject* object = nullptr;  // null for an asset
        Asset* asset = nullptr;
        const ClassInfo* cls = nullptr;
        Object* target = nullptr;  // the object, its component of class cls, or the asset
        std::string name;          // the field or operation
        std::string path;
    };
    Member Resolve(std::string_view path, std::string_view classAndMember);
    Asset& AssetAt(std::string_view path);
    struct NamedField;  // the field a get, set or expect line names, on its object
    // Reads "PATH Class.field" (and, when lineEnds, checks nothing follows) and finds the field.
    NamedField FieldNamed(ConsoleWords& w, bool lineEnds);

    int CmdCall(ConsoleWords& w);
    void CmdGet(ConsoleWords& w);
    void CmdSet(ConsoleWords& w);
    int CmdExpect(ConsoleWords& w);
    void CmdPress(ConsoleWords& w);
    void CmdScene(ConsoleWords& w);
    void CmdList(ConsoleWords& w);
    void CmdClasses(ConsoleWords& w);

    // The recorded log lines or analytics events, and where the last match was.
    struct Record {
        std::vector<std::string> lines;
        size_t cursor = 0;     // the last matched line; the next match may be that one again
        bool matched = false;  // whether anything matched yet
    };
    enum class Match { Contains, Whole };
    std::vector<std::string> Snapshot(const Record& r);
    int ExpectSeen(Record& r, Match match, std::string_view wanted, std::string_view what);
    int ExpectCount(Record& r, Match match, long long count, std::string_view wanted, std::string_view what);

    int SceneIndex(std::string_view nameOrIndex, std::string* error);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    ConsoleOptions options_;
    ConsoleValueContext values_;

    std::string source_ = "<console>";
    int lineNumber_ = 0;
    std::string line_;
    bool quit_ = false;       // the game quit
    bool quitAsked_ = false;  // a `quit` line
    int firstFailure_ = kConsoleOk;
    std::string loadError_;

    std::mutex recordMutex_;  // loader and store threads may log
    Record log_;
    Record analytics_;
    int logListener_ = 0;
    int analyticsListener_ = 0;
};

}  // namespace nw
