// The headless console: scripts that pass and fail, exit statuses, messages for bad lines and
// bad scene data, expect-log order, and the nightward executable's own exit statuses.
#include "TestContent.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "platform/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Quits the game from a frame (Update) or from a console call.
class CtQuitter : public nw::Component {
    NW_COMPONENT(CtQuitter, nw::Component)
public:
    int quitAtFrame = -1;
    int frames = 0;
    void Update() override {
        if (++frames == quitAtFrame) nw::Application::Quit();
    }
    void Quit() { nw::Application::Quit(); }
    static void Bind(nw::ClassBuilder<CtQuitter>& b) {
        b.Field("quitAtFrame", &CtQuitter::quitAtFrame).Field("frames", &CtQuitter::frames).Method("Quit", &CtQuitter::Quit);
    }
};
NW_REGISTER(CtQuitter)

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        content_.WriteSceneList({{"Main", "scenes/Main.json"}, {"Other", "scenes/Other.json"}, {"Broken", "scenes/Broken.json"}});
        content_.Write("scenes/Main.json", nw::test::SceneFile({
            R"({"id": "c", "name": "Clicker", "components": [{"class": "Counter", "fields": {"goal": 2, "goalEvent": "goal"}}]})",
            R"({"name": "Spin", "active": false, "components": [{"class": "Spinner"}],
                "children": [{"name": "Child"}]})",
            R"({"name": "Bell", "components": [{"class": "Button", "fields": {
                "onClick": [{"target": {"ref": "c"}, "call": "Counter.Increment"}]}}]})"}));
        content_.Write("scenes/Other.json", nw::test::SceneFile({R"({"name": "Marker"})",
            R"({"name": "Quitter", "components": [{"class": "CtQuitter", "fields": {"quitAtFrame": 3}}]})"}));
        content_.Write("scenes/Broken.json",
                       nw::test::SceneFile({R"({"name": "Bad", "components": [{"class": "Counter", "fields": {"nope": 1}}]})"}));
        engine_ = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content_.dir()});
        engine_->SetPrefs(&prefs_);
        console_ = std::make_unique<nw::Console>(*engine_, out_, err_, options_);
    }
    ~ConsoleTest() override {
        console_.reset();
        engine_->SetPrefs(nullptr);
    }

    int Run(const std::string& script) {
        int status = console_->LoadScene("");
        if (status != nw::kConsoleOk) return status;
        std::istringstream in(script);
        return console_->Run(in, "test.nwc");
    }

    nw::test::TestContent content_;
    nw::MemoryPreferenceStore prefs_;
    nw::ConsoleOptions options_;
    std::unique_ptr<nw::Engine> engine_;
    std::ostringstream out_, err_;
    std::unique_ptr<nw::Console> console_;
};

TEST_F(ConsoleTest, PassingScriptReturnsZeroAndPrintsWhatItIsAsked) {
    EXPECT_EQ(Run("# a comment\n"
                  "expect-scene Main\n"
                  "get /Clicker Counter.count   # trailing comment\n"
                  "set /Clicker Counter.count 4\n"
                  "call /Clicker Counter.Add 1\n"
                  "expect /Clicker Counter.count 5\n"
                  "expect /Spin Transform.localScale [1, 1, 1.00005]\n"
                  "expect-active /Spin/Child false\n"
                  "active /Spin true\n"
                  "frames 30\n"
                  "expect /Spin Spinner.angle 45\n"
                  "echo done # here\n"),
              nw::kConsoleOk)
        << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("/Clicker Counter.count = 0\n"));
    EXPECT_THAT(out_.str(), HasSubstr("done\n"));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ConsoleTest, FailedExpectationNamesTheLineAndStops) {
    EXPECT_EQ(Run("call /Clicker Counter.Increment\n"
                  "\n"
                  "expect /Clicker Counter.count 5\n"
                  "echo not reached\n"),
              nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("test.nwc:3: expectation failed: expect /Clicker Counter.count 5"));
    EXPECT_THAT(err_.str(), HasSubstr("expected: 5"));
    EXPECT_THAT(err_.str(), HasSubstr("found:    1"));
    EXPECT_THAT(out_.str(), Not(HasSubstr("not reached")));
}

TEST_F(ConsoleTest, OtherExpectationsFailWithStatusOne) {
    const char* lines[] = {
        "expect-active /Spin true",      "expect-scene Other",         "expect-time-scale 0.5",
        "expect-log never logged",       "expect-analytics never",     "expect-pref missing 1",
        "expect /Clicker Counter.count 0.001", "expect /Bell Button.onClick []",
    };
    for (const char* line : lines) {
        std::istringstream in(line);
        ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
        EXPECT_EQ(console_->Run(in, "t.nwc"), nw::kConsoleExpectFailed) << line;
    }
}

TEST_F(ConsoleTest, BadLinesSayWhereAndWhatAndReturnTwo) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"frobnicate 3", "unknown command \"frobnicate\""},
        {"get Clicker Counter.count", "\"Clicker\" is not a path"},
        {"get /Nobody Counter.count", "no object at /Nobody (root objects: Main:/Clicker, Main:/Spin, Main:/Bell)"},
        {"get /Bell Counter.count", "no Counter on /Bell (it has: SceneObject, Transform, Button)"},
        {"get /Clicker Nothing.count", "unknown class \"Nothing\""},
        {"get /Clicker Counter.nope", "Counter has no field \"nope\" (fields: enabled, count, goal"},
        {"get /Clicker count", "expected Class.member"},
        {"set /Clicker Counter.count three", "the VALUE must be JSON"},
        {"set /Clicker Counter.count \"3\"", "Counter.count (int): expected an int, found string \"3\""},
        {"set /Clicker Counter.GoalReached true", "Counter.GoalReached is read-only"},
        {"call /Clicker Counter.Add [1]", "Counter.Add takes Add(int) or Add(string)"},
        {"call /Clicker Counter.Jump", "Counter has no operation \"Jump\""},
        {"frames -1", "the frame count must be a whole number"},
        {"frames", "missing a frame count"},
        {"frames 2 3", "unexpected \"3\""},
        {"seconds soon", "the number of seconds must be a number"},
        {"active /Spin maybe", "expected true or false"},
        {"press /Clicker", "no button on /Clicker (it has: SceneObject, Transform, Counter)"},
        {"scene Nowhere", "no scene \"Nowhere\" in the scene list (scenes: Main, Other, Broken)"},
        {"prefs set x double 1", "expected int, float or string"},
        {"time-scale 1e39", "the time scale must be at most 3.4028235e+38"},
        {"get \"/Clicker Counter.count", "unterminated quotes"},
        {"key w sideways", "key: expected down, up or tap, found \"sideways\""},
        {"key", "usage: key NAME down|up|tap"},
        {"look 1 x", "look: expected two numbers, found \"1\" \"x\""},
        {"stick middle 0 0", "usage: stick left|right X Y"},
        {"touch 1 press 0 0", "touch: expected down, move or up, found \"press\""},
    };
    for (const Case& c : cases) {
        err_.str("");
        std::istringstream in(std::string("echo first\n") + c.line + "\necho after\n");
        ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
        EXPECT_EQ(console_->Run(in, "bad.nwc"), nw::kConsoleBadInput) << c.line;
        EXPECT_THAT(err_.str(), HasSubstr(std::string("bad.nwc:2: error: ") + c.message)) << c.line;
        EXPECT_THAT(err_.str(), HasSubstr(std::string("\n    ") + c.line + "\n")) << c.line;
    }
    EXPECT_THAT(out_.str(), Not(HasSubstr("after")));
}

TEST_F(ConsoleTest, ExpectLogMatchesInOrderFromTheLastMatch) {
    const std::string presses = "press /Bell\npress /Bell\npress /Bell\n";
    // Substring matches; the same line may satisfy two checks in a row.
    EXPECT_EQ(Run(presses + "expect-log Clicker: 1\nexpect-log Counter Clicker: 1\nexpect-log Clicker: 3\n"),
              nw::kConsoleOk)
        << err_.str();
    // Once line 3 has matched, an earlier line is no longer found.
    EXPECT_EQ(console_->RunLine("expect-log Clicker: 2"), nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("a log line containing \"Clicker: 2\""));
    EXPECT_THAT(err_.str(), HasSubstr("from the last one matched on"));
}

TEST_F(ConsoleTest, ExpectAnalyticsMatchesWholeNamesInOrder) {
    EXPECT_EQ(Run("call /Clicker Counter.Add 2\n"
                  "call /Clicker Counter.Reset\n"
                  "call /Clicker Counter.Add 5\n"
                  "expect-analytics goal\n"
                  "expect-analytics goal\n"),
              nw::kConsoleOk)
        << err_.str();
    EXPECT_EQ(console_->RunLine("expect-analytics go"), nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("analytics event \"go\""));
}

TEST_F(ConsoleTest, ScenesLoadByNameOrIndexAndBadDataStopsTheRun) {
    // A scene name may be quoted, as any word may.
    EXPECT_EQ(Run("scene 1\nexpect-scene Other\nexpect /Marker SceneObject.name \"Marker\"\nscene \"Main\"\n"
                  "expect-scene \"Main\"\n"),
              nw::kConsoleOk)
        << err_.str();
    EXPECT_EQ(console_->RunLine("scene Broken"), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("scene \"Broken\" does not load: scenes/Broken.json:/objects/0/components/0/fields/nope"));
    EXPECT_THAT(err_.str(), HasSubstr("unknown field \"nope\""));

    err_.str("");
    EXPECT_EQ(console_->LoadScene("Broken"), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("scenes/Broken.json:/objects/0"));
    EXPECT_EQ(console_->LoadScene("7"), nw::kConsoleBadInput);
}

TEST_F(ConsoleTest, QuittingEndsTheScriptWithStatusZero) {
    // From a frame: the run stops after the frame that asked.
    EXPECT_EQ(Run("scene Other\nframes 10\necho not reached\n"), nw::kConsoleOk) << err_.str();
    EXPECT_EQ(engine_->clock().frameCount, 3);
    EXPECT_THAT(out_.str(), HasSubstr("test.nwc:2: the game quit at frame 3; the rest of the script is skipped"));
    EXPECT_THAT(out_.str(), Not(HasSubstr("not reached")));
}

TEST_F(ConsoleTest, QuittingFromACallEndsTheScriptToo) {
    EXPECT_EQ(Run("scene Other\ncall /Quitter CtQuitter.Quit\nframes 10\n"), nw::kConsoleOk) << err_.str();
    EXPECT_EQ(engine_->clock().frameCount, 0);
}

TEST_F(ConsoleTest, MissingSceneListIsBadInput) {
    console_.reset();
    nw::test::TestContent empty;
    nw::Engine engine(nw::EngineOptions{.contentDir = empty.dir()});
    nw::Console console(engine, out_, err_);
    EXPECT_EQ(console.LoadScene(""), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("cannot read the scene list: scenes.json"));
}

TEST_F(ConsoleTest, PreferencesReadAndWriteTheInstalledStore) {
    EXPECT_EQ(Run("prefs set volume float 0.5\n"
                  "prefs set level int 2\n"
                  "prefs set title string The Ward\n"
                  "expect-pref volume 0.5\nexpect-pref level 2\nexpect-pref title \"The Ward\"\n"
                  "prefs get level\n"
                  "prefs delete-all\n"
                  "expect-pref level null\n"),
              nw::kConsoleOk)
        << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("pref \"level\" = 2 (int)"));
    EXPECT_FALSE(prefs_.HasKey("volume"));
}

TEST_F(ConsoleTest, KeepGoingRunsOnAndReturnsTheFirstFailure) {
    options_.keepGoing = true;
    console_ = std::make_unique<nw::Console>(*engine_, out_, err_, options_);
    EXPECT_EQ(Run("expect /Clicker Counter.count 9\nfrobnicate\necho still here\n"), nw::kConsoleExpectFailed);
    EXPECT_THAT(out_.str(), HasSubstr("still here"));
    EXPECT_THAT(err_.str(), HasSubstr("unknown command"));
}

// --- the executable ---------------------------------------------------------------------------

// Runs nightward with these arguments (no shell), standard input from /dev/null and its output
// dropped; returns the exit status.
int RunNightward(std::vector<std::string> args) {
    args.insert(args.begin(), NIGHTWARD_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ConsoleTest, ExecutableExitStatuses) {
    content_.Write("pass.nwc", "expect-scene Main\nframes 2\n");
    content_.Write("fail.nwc", "expect /Clicker Counter.count 1\n");
    content_.Write("bad.nwc", "expect /Clicker\n");
    const std::string dir = content_.dir().string();
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--content", dir, "--prefs", ":memory:"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunNightward(args);
    };
    EXPECT_EQ(run({"--script", dir + "/pass.nwc"}), 0);
    EXPECT_EQ(run({"--script", dir + "/pass.nwc", "--seed", "7", "--fps", "30"}), 0);
    EXPECT_EQ(run({}), 0);  // an empty standard input
    EXPECT_EQ(run({"--script", dir + "/fail.nwc"}), 1);
    EXPECT_EQ(run({"--script", dir + "/bad.nwc"}), 2);
    EXPECT_EQ(run({"--script", dir + "/missing.nwc"}), 2);
    EXPECT_EQ(run({"--scene", "Broken", "--script", dir + "/pass.nwc"}), 2);
    EXPECT_EQ(run({"--scene", "Nowhere"}), 2);
    EXPECT_EQ(run({"--fps", "0"}), 2);
    EXPECT_EQ(run({"--no-such-option"}), 2);
    EXPECT_EQ(run({"--log-file", dir + "/no/such/dir/log.txt"}), 2);
    EXPECT_EQ(RunNightward({"--headless", "--content", dir + "/nowhere", "--prefs", ":memory:"}), 2);
    // Ad network settings on the command line take the console's ads command.
    content_.Write("ads.nwc", "expect-ad mobile asked * 0\n");
    EXPECT_EQ(run({"--ads", "mobile fill 0", "--ads", "mediation delay 10", "--script", dir + "/ads.nwc"}), 0);
    EXPECT_EQ(run({"--ads", "nowhere fill 0"}), 2);
    EXPECT_EQ(run({"--ads", "mobile fill 2"}), 2);
}

TEST_F(ConsoleTest, ExecutableWritesAnalyticsAndLogFiles) {
    content_.Write("goal.nwc", "press /Bell\npress /Bell\n");
    const std::string dir = content_.dir().string();
    EXPECT_EQ(RunNightward({"--headless", "--content", dir, "--prefs", ":memory:", "--script", dir + "/goal.nwc",
                            "--analytics", dir + "/events.jsonl", "--log-file", dir + "/log.txt"}),
              0);
    std::ifstream events(dir + "/events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_EQ(nw::Json::parse(line).at("name"), "goal");
    std::stringstream log;
    log << std::ifstream(dir + "/log.txt").rdbuf();
    EXPECT_THAT(log.str(), HasSubstr("Counter Clicker: 2\nanalytics: goal\n"));
}

}  // namespace
