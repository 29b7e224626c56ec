#pragma once
// The headless console: runs a script of commands against an engine, one command a line, and
// returns the exit status of the run. docs/console.md lists the commands.
//
//   nw::Engine engine(nw::EngineOptions{.contentDir = dir});
//   nw::Console console(engine, std::cout, std::cerr);
//   int status = console.LoadScene("");          // the start scene of the list
//   if (status == 0) status = console.Run(script, "demo.nwc");
#include "engine/console/ConsoleValueContext.h"

#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Engine;
class SceneObject;
class Component;

// Exit statuses of the executable.
enum ConsoleStatus : int {
    kConsoleOk = 0,
    kConsoleExpectFailed = 1,  // an expect… line did not hold
    kConsoleBadInput = 2,      // bad command line, script line, path or scene data
};

struct ConsoleOptions {
    // Go on after a failed expectation or a bad line (someone typing at a terminal); the run then
    // returns the first failure's status. Scripts stop at the first one.
    bool keepGoing = false;
};

class Console {
public:
    // Records every log line and analytics event from here on, for expect-log and expect-analytics.
    // Its own output goes to `out`, errors and failed expectations to `err`; neither reaches the log.
    Console(Engine& engine, std::ostream& out, std::ostream& err, ConsoleOptions options = {});
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Loads the scene list and then a scene by name or build index (empty: the list's start
    // scene). Returns kConsoleOk, or kConsoleBadInput after printing the load error.
    int LoadScene(std::string_view nameOrIndex);

    // Runs every line of the script; `source` names it in messages. Stops at the first failure
    // (unless keepGoing) or when the game quits.
    int Run(std::istream& script, std::string source);
    // Runs one line as the next line of the current source.
    int RunLine(std::string_view line);

    bool quit() const { return quit_; }

private:
    struct Member;  // an object with the class and field or operation a command names
    class Words;

    int Execute(std::string_view command, Words& words);
    void Frames(long long count);
    SceneObject& ObjectAt(std::string_view path);
    Member Resolve(std::string_view path, std::string_view classAndMember);
    struct NamedField;  // the field a get, set or expect line names, on its object
    // Reads "PATH Class.field" (and, when lineEnds, checks nothing follows) and finds the field.
    NamedField FieldNamed(Words& w, bool lineEnds);
    Json ParseValue(std::string_view text, std::string_view what);

    int CmdCall(Words& w);
    void CmdGet(Words& w);
    void CmdSet(Words& w);
    int CmdExpect(Words& w);
    void CmdPress(Words& w);
    void CmdScene(Words& w);
    void CmdPrefs(Words& w);
    int CmdExpectPref(Words& w);
    int ExpectInLines(bool log, std::string_view wanted);
    int CmdAds(std::string command, Words& w);
    void CmdInput(std::string command, Words& w);

    int Fail(const std::string& expected, const std::string& found);
    int SceneIndex(std::string_view nameOrIndex, std::string* error);
    void Help();

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    ConsoleOptions options_;
    ConsoleValueContext values_;

    std::string source_ = "<console>";
    int lineNumber_ = 0;
    std::string line_;
    bool quit_ = false;
    std::string loadError_;

    std::mutex recordMutex_;  // loader and store threads may log
    std::vector<std::string> logLines_;
    std::vector<std::string> analytics_;
    size_t logCursor_ = 0;        // the last matched log line; the next match starts there
    size_t analyticsCursor_ = 0;
    int logListener_ = 0;
    int analyticsListener_ = 0;
};

}  // namespace nw
