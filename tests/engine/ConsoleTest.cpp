// The headless console: scripts that pass and fail, exit statuses, messages for bad lines and
// bad scene data, expect-log order, and the nightward executable's own exit statuses.
#include "TestContent.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/core/Engine.h"
#include "demo/Counter.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "nw/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Runs short scripts and single lines through an nw::Console built on a real engine and a small
// content directory, then judges each by its status, its two text streams and the engine's state.
// The fixture writes the scenes, makes the engine and then the console; Run loads the first scene
// and feeds a script, and later RunLine calls go on in that scene with the same place in the log.
// Text piles up in the streams until a test clears it. The last tests start the nightward
// executable itself and look at its exit status and the files it writes.
extern char** environ;

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Quits the game from a frame (Update) or from a console call.
class CtQuitter : public nw::Component {
    NW_COMPONENT(CtQuitter, nw::Component)
public:
    // Frames are counted from 1 upwards, so -1 matches none of them and the component stays
    // passive unless a scene sets the field.
    int quitAtFrame = -1;
    int frames = 0;
    void Update() override {
        // The count is raised before it is compared, so a value of 3 asks to quit in the third
        // Update. Testing for equality makes the request once, not on each frame after it.
        if (++frames == quitAtFrame) nw::Application::Quit();
    }
    // The qualified name matters: a plain Quit() here would call this method again instead of the
    // application's.
    void Quit() { nw::Application::Quit(); }
    static void Bind(nw::ClassBuilder<CtQuitter>& b) {
        b.Field("quitAtFrame", &CtQuitter::quitAtFrame).Field("frames", &CtQuitter::frames).Method("Quit", &CtQuitter::Quit);
    }
};
NW_REGISTER(CtQuitter)

// An operation that throws, as game code may (an index out of range).
class CtThrower : public nw::Component {
    NW_COMPONENT(CtThrower, nw::Component)
public:
    // The console test for exceptions looks for this exact text in the error output, so the two
    // must change together.
    void Throw() { throw std::out_of_range("level index 9 is out of range"); }
    static void Bind(nw::ClassBuilder<CtThrower>& b) { b.Method("Throw", &CtThrower::Throw); }
};
NW_REGISTER(CtThrower)

// A class of statics, as the game keeps its constants and preference facade.
class CtSettings {
    // Registers the class for the static: form of a path, which reaches its members without an
    // object in a scene.
    NW_STATIC_CLASS(CtSettings)
public:
    // Being static, the value outlives every fixture and every scene load. A test that depends on
    // it has to set it first.
    static inline int levelNo = 1;
    static inline std::string title = "Ward";
    // Returns the number after the step is added, so from 5 a step of 2 gives 7.
    static int Next(int step) { return levelNo += step; }
    static int Doubled() { return levelNo * 2; }
    static void Bind(nw::ClassBuilder<CtSettings>& b) {
        // Doubled is bound with a getter alone, which is why setting it is refused as read-only.
        // The named argument with its default lets a script write Next bare, for a step of 1, or
        // as step=2.
        b.Field("levelNo", &levelNo).Field("title", &title).Property("Doubled", &CtSettings::Doubled)
            .Method("Next", &CtSettings::Next, {nw::Arg("step", 1)});
    }
};
NW_REGISTER(CtSettings)

class ConsoleTest : public ::testing::Test {
protected:
    // The order of the scene list counts: an empty scene name loads Main, the first entry, and
    // "scene 1" means Other, as indexes start at 0. Broken may stand in the list because its
    // mistake is only met when that scene is loaded.
    ConsoleTest() {
        content_.WriteSceneList({{"Main", "scenes/Main.json"}, {"Other", "scenes/Other.json"}, {"Broken", "scenes/Broken.json"}});
        // Many tests lean on these numbers. Clicker starts at 0 and has its goal at 2, and each
        // press of Bell adds one to it. The two Lamps hold 10 and 11 so that a test can tell which
        // one a path found, and only the second has a Wick. The last child is an object whose name
        // itself ends in brackets.
        content_.Write("scenes/Main.json", nw::test::SceneFile({
            R"({"id": "c", "name": "Clicker", "components": [{"class": "Counter", "fields": {"goal": 2, "goalEvent": "goal"}}]})",
            R"({"name": "Spin", "active": false, "components": [{"class": "Spinner"}],
                "children": [{"name": "Child"}]})",
            R"({"name": "Bell", "components": [{"class": "Button", "fields": {
                "onClick": [{"target": {"ref": "c"}, "call": "Counter.Increment"}]}}],
                "children": [{"name": "Lamp", "components": [{"class": "Counter", "fields": {"count": 10}}]},
                             {"name": "Lamp", "active": false, "components": [{"class": "Counter", "fields": {"count": 11}}],
                              "children": [{"name": "Wick"}]},
                             {"name": "Lamp[7]"}]})"}));
        // Quitter asks to quit in its third frame, so a test that loads this scene and runs longer
        // is cut short there.
        content_.Write("scenes/Other.json", nw::test::SceneFile({R"({"name": "Marker"})",
            R"({"name": "Quitter", "components": [{"class": "CtQuitter", "fields": {"quitAtFrame": 3}}]})"}));
        // Counter has no field of this name, so the file is valid JSON that still fails to load as
        // a scene.
        content_.Write("scenes/Broken.json",
                       nw::test::SceneFile({R"({"name": "Bad", "components": [{"class": "Counter", "fields": {"nope": 1}}]})"}));
        engine_ = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content_.dir()});
        engine_->SetPrefs(&prefs_);
        // Built last because it needs the finished engine. It writes to the fixture's two streams,
        // which the tests read and clear between lines.
        console_ = std::make_unique<nw::Console>(*engine_, out_, err_, options_);
    }
    ~ConsoleTest() override {
        // The console refers to the engine, so it goes first; the engine then lets go of the
        // preference store before either of them is destroyed.
        console_.reset();
        engine_->SetPrefs(nullptr);
    }

    // Every call starts by loading the first scene anew, so object changes from an earlier Run are
    // gone. If that load fails, its status is returned and the script is not read. Errors name the
    // script as test.nwc and count its lines from 1.
    int Run(const std::string& script) {
        int status = console_->LoadScene("");
        if (status != nw::kConsoleOk) return status;
        std::istringstream in(script);
        return console_->Run(in, "test.nwc");
    }

    nw::test::TestContent content_;
    // Declared before the engine, and so destroyed after it, as members are destroyed in reverse
    // order.
    nw::MemoryPreferenceStore prefs_;
    nw::ConsoleOptions options_;
    // Held by pointer so that it can be made in the constructor's body, once the content files
    // exist.
    std::unique_ptr<nw::Engine> engine_;
    std::ostringstream out_, err_;
    std::unique_ptr<nw::Console> console_;
};

// The count goes from 0 to 4 by the set and to 5 by the call. The scale of 1 passes against
// 1.00005, since a small difference is let through by default. Child is inactive only through its
// parent, and once Spin is on, 30 frames bring the angle to 45, or 1.5 a frame.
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
    // A script that passes leaves the error stream empty; what it was asked to print goes to the
    // other stream.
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

// Each line is well formed but untrue of the freshly loaded scene, so the status must be that of a
// failed expectation and not of bad input. The count is 0, and 0.001 is already too far from it to
// pass without a stated tolerance.
TEST_F(ConsoleTest, OtherExpectationsFailWithStatusOne) {
    const char* lines[] = {
        "expect-active /Spin true",      "expect-scene Other",         "expect-time-scale 0.5",
        "expect-log never logged",       "expect-analytics never",     "expect-pref missing 1",
        "expect /Clicker Counter.count 0.001", "expect /Bell Button.onClick []",
    };
    for (const char* line : lines) {
        std::istringstream in(line);
        // Loading again for each line gives them all the same starting state, whatever the line
        // before did.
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
        {"get \"/Clicker Counter.count", "unterminated quotes"},
        {"key w sideways", "key: expected down, up or tap, found \"sideways\""},
        {"key", "missing a key NAME"},
        {"key wq down", "unknown key \"wq\" (keys are named as the window names them"},
        {"key \"pad zzz\" tap", "unknown gamepad button \"pad zzz\""},
        {"key \"mouse sideways\" down", "unknown key \"mouse sideways\""},
        {"look 1 x", "DY must be a number, found \"x\""},
        {"stick middle 0 0", "stick: expected left or right, found \"middle\""},
        {"touch one down 0 0", "the finger ID must be a whole number"},
        {"touch 1 press 0 0", "touch: expected down, move or up, found \"press\""},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the checks of this one.
        err_.str("");
        std::istringstream in(std::string("echo first\n") + c.line + "\necho after\n");
        ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
        EXPECT_EQ(console_->Run(in, "bad.nwc"), nw::kConsoleBadInput) << c.line;
        EXPECT_THAT(err_.str(), HasSubstr(std::string("bad.nwc:2: error: ") + c.message)) << c.line;
        // The report also repeats the offending line as it was typed, indented by four spaces on a
        // line of its own.
        EXPECT_THAT(err_.str(), HasSubstr(std::string("\n    ") + c.line + "\n")) << c.line;
    }
    // The output stream is not cleared in the loop, so this one check covers all the cases: none
    // of them ran on past its error.
    EXPECT_THAT(out_.str(), Not(HasSubstr("after")));
}

TEST_F(ConsoleTest, ExpectLogMatchesInOrderFromTheLastMatch) {
    // The three presses log Clicker: 1, 2 and 3. The first two checks both settle on the first of
    // these lines, and the third moves the place on to the last, behind which Clicker: 2 now lies.
    const std::string presses = "press /Bell\npress /Bell\npress /Bell\n";
    // Substring matches; the same line may satisfy two checks in a row.
    EXPECT_EQ(Run(presses + "expect-log Clicker: 1\nexpect-log Counter Clicker: 1\nexpect-log Clicker: 3\n"),
              nw::kConsoleOk)
        << err_.str();
    // Once line 3 has matched, an earlier line is no longer found.
    EXPECT_EQ(console_->RunLine("expect-log Clicker: 2"), nw::kConsoleExpectFailed);
    // The failure says both what was looked for and where the search began, as the text does stand
    // earlier in the log.
    EXPECT_THAT(err_.str(), HasSubstr("a log line containing \"Clicker: 2\""));
    EXPECT_THAT(err_.str(), HasSubstr("from the last one matched on"));
}

TEST_F(ConsoleTest, ExpectAnalyticsMatchesWholeNamesInOrder) {
    // Clicker's goal is 2, so Add 2 reaches it and sends the first event. After Reset the count is
    // 0 again, and Add 5 passes the goal for the second.
    EXPECT_EQ(Run("call /Clicker Counter.Add 2\n"
                  "call /Clicker Counter.Reset\n"
                  "call /Clicker Counter.Add 5\n"
                  "expect-analytics goal\n"
                  "expect-analytics goal\n"),
              nw::kConsoleOk)
        << err_.str();
    // The event is called goal, so its first two letters must not be enough, unlike the substring
    // match for log lines.
    EXPECT_EQ(console_->RunLine("expect-analytics go"), nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("analytics event \"go\""));
}

TEST_F(ConsoleTest, ScenesLoadByNameOrIndexAndBadDataStopsTheRun) {
    // A scene name may be quoted, as any word may.
    EXPECT_EQ(Run("scene 1\nexpect-scene Other\nexpect /Marker SceneObject.name \"Marker\"\nscene \"Main\"\n"
                  "expect-scene \"Main\"\n"),
              nw::kConsoleOk)
        << err_.str();
    // The message gives the file and then the path inside its JSON down to the field, here the
    // first component of the first object.
    EXPECT_EQ(console_->RunLine("scene Broken"), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("scene \"Broken\" does not load: scenes/Broken.json:/objects/0/components/0/fields/nope"));
    EXPECT_THAT(err_.str(), HasSubstr("unknown field \"nope\""));

    err_.str("");
    // Loading a scene directly, outside any script, reports the same error and status. The stream
    // was cleared first, so the text cannot come from the line above. The list has three scenes,
    // so 7 names none of them.
    EXPECT_EQ(console_->LoadScene("Broken"), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("scenes/Broken.json:/objects/0"));
    EXPECT_EQ(console_->LoadScene("7"), nw::kConsoleBadInput);
}

TEST_F(ConsoleTest, QuittingEndsTheScriptWithStatusZero) {
    // From a frame: the run stops after the frame that asked.
    EXPECT_EQ(Run("scene Other\nframes 10\necho not reached\n"), nw::kConsoleOk) << err_.str();
    // Ten frames were asked for, but the third one quits. That frame is finished and counted, and
    // the other seven are not run.
    EXPECT_EQ(engine_->clock().frameCount, 3);
    EXPECT_THAT(out_.str(), HasSubstr("test.nwc:2: the game quit at frame 3; the rest of the script is skipped"));
    EXPECT_THAT(out_.str(), Not(HasSubstr("not reached")));
}

TEST_F(ConsoleTest, QuittingFromACallEndsTheScriptToo) {
    EXPECT_EQ(Run("scene Other\ncall /Quitter CtQuitter.Quit\nframes 10\n"), nw::kConsoleOk) << err_.str();
    // The request comes from the call, before any frame, so the frames command after it must not
    // run even one.
    EXPECT_EQ(engine_->clock().frameCount, 0);
}

TEST_F(ConsoleTest, MissingSceneListIsBadInput) {
    console_.reset();
    // Nothing is written here, so there is no scenes.json. The engine and the console can still be
    // made on it; the lack shows up when a scene is first loaded.
    nw::test::TestContent empty;
    nw::Engine engine(nw::EngineOptions{.contentDir = empty.dir()});
    nw::Console console(engine, out_, err_);
    EXPECT_EQ(console.LoadScene(""), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("cannot read the scene list: scenes.json"));
}

TEST_F(ConsoleTest, PreferencesReadAndWriteTheInstalledStore) {
    // When setting, a string is the rest of the line without quotes, while an expected value is
    // written as JSON and needs them. Expecting null means that the key must be absent, as it is
    // after delete-all.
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
    // Asks the fixture's own store, which shows that the commands worked on the installed one and
    // not on a copy.
    EXPECT_FALSE(prefs_.HasKey("volume"));
}

TEST_F(ConsoleTest, KeepGoingRunsOnAndReturnsTheFirstFailure) {
    // The fixture has already made its console with the default options, so a new one is made
    // after the change.
    options_.keepGoing = true;
    console_ = std::make_unique<nw::Console>(*engine_, out_, err_, options_);
    // The count is 0, so the first line fails with status 1 and the unknown command would give 2.
    // The first failure decides the result, not the last or the gravest.
    EXPECT_EQ(Run("expect /Clicker Counter.count 9\nfrobnicate\necho still here\n"), nw::kConsoleExpectFailed);
    EXPECT_THAT(out_.str(), HasSubstr("still here"));
    EXPECT_THAT(err_.str(), HasSubstr("unknown command"));
}

// --- reaching and inspecting ---------------------------------------------------------------------

TEST_F(ConsoleTest, IndexedPathsPickAmongSameNamedSiblings) {
    // Indexes start at 0 among siblings of one name. A path without an index may try the next Lamp
    // when the first leads nowhere, as for Wick, but Lamp[0] is held to that one object. The event
    // set on Clicker calls the second Lamp, so one Increment on Clicker takes that Lamp from 11 to
    // 12 although it is inactive.
    EXPECT_EQ(Run("expect /Bell/Lamp Counter.count 10\n"       // the first
                  "expect /Bell/Lamp[0] Counter.count 10\n"
                  "expect /Bell/Lamp[1] Counter.count 11\n"    // inactive, found all the same
                  "expect Main:/Bell/Lamp[1] Counter.count 11\n"
                  "expect-object /Bell/Lamp[1]/Wick\n"
                  "expect-object /Bell/Lamp/Wick\n"            // the first Lamp that leads on
                  "expect-object /Bell/Lamp[7]\n"              // brackets that are part of a name
                  "expect-no-object /Bell/Lamp[2]\n"
                  "expect-no-object /Bell/Lamp[0]/Wick\n"
                  "expect-no-object Other:/Bell\n"
                  "set /Clicker Counter.onChanged [{\"target\": \"/Bell/Lamp[1]\", \"call\": \"Counter.Increment\"}]\n"
                  "get /Clicker Counter.onChanged\n"
                  "call /Clicker Counter.Increment\n"
                  "expect /Bell/Lamp[1] Counter.count 12\n"),
              nw::kConsoleOk)
        << err_.str();
    // References read back with the index, so they name the same object again.
    EXPECT_THAT(out_.str(), HasSubstr(R"("target": "/Bell/Lamp[1]")"));

    EXPECT_EQ(console_->RunLine("expect-object /Bell/Lamp[2]"), nw::kConsoleExpectFailed);
    EXPECT_EQ(console_->RunLine("expect-no-object /Bell/Lamp[1]"), nw::kConsoleExpectFailed);
    // The failure names the object that was found and says it is inactive, since an inactive
    // object also counts as being there.
    EXPECT_THAT(err_.str(), HasSubstr("found:    /Bell/Lamp[1] (inactive)"));
    EXPECT_EQ(console_->RunLine("expect-no-object Bell"), nw::kConsoleBadInput);  // not a path at all
}

TEST_F(ConsoleTest, LsShowsScenesObjectsAndAssets) {
    // Written after the engine was made, which is early enough: the asset is read when a path
    // first names it. That also puts it among the loaded assets that the last ls prints.
    content_.Write("data/door.json", R"({"class": "AnimatorController", "fields": {"defaultState": "Shut",
        "states": [{"name": "Shut"}]}})");
    EXPECT_EQ(Run("ls\nls /Bell\nls asset:data/door.json\nls asset:\n"), nw::kConsoleOk) << err_.str();
    const std::string out = out_.str();
    EXPECT_THAT(out, HasSubstr("scene Main (active)\n  /Clicker\n  /Spin\n  /Bell\n"));
    // Children that share a name are listed with their index, so each printed path can be typed
    // back to reach the same object. The third keeps its literal name.
    EXPECT_THAT(out, HasSubstr("/Bell  in Main, active\n"
                               "  component Transform\n"
                               "  component Button\n"
                               "  child /Bell/Lamp[0]\n"
                               "  child /Bell/Lamp[1] (off)\n"
                               "  child /Bell/Lamp[7]\n"));
    EXPECT_THAT(out, HasSubstr("asset:data/door.json  AnimatorController\n  field parameters: "));
    EXPECT_THAT(out, HasSubstr("\nasset:data/door.json  AnimatorController\n"));  // the listing of loaded assets
}

TEST_F(ConsoleTest, ClassesListFieldsAndOperations) {
    EXPECT_EQ(Run("classes Counter\n"), nw::kConsoleOk) << err_.str();
    const std::string out = out_.str();
    EXPECT_THAT(out, HasSubstr("Counter  component, derives from Component\n  field enabled: bool\n"));
    EXPECT_THAT(out, HasSubstr("  field count: int\n"));
    EXPECT_THAT(out, HasSubstr("  field GoalReached: bool, read-only\n"));
    EXPECT_THAT(out, HasSubstr("  operation Add(int)\n  operation Add(string)\n"));
    // Cleared so that the next checks see the full listing alone and not the details of Counter
    // printed before.
    out_.str("");
    EXPECT_EQ(console_->RunLine("classes"), nw::kConsoleOk);
    // Goes through the whole registry, so the classes registered in these tests must be listed
    // too. The two spaces after the name keep a longer name with the same beginning from passing
    // for it.
    for (const nw::ClassInfo* c : nw::ClassRegistry::Get().All()) EXPECT_THAT(out_.str(), HasSubstr(c->name + "  ")) << c->name;
    EXPECT_EQ(console_->RunLine("classes Nothing"), nw::kConsoleBadInput);
}

TEST_F(ConsoleTest, AssetPathsReachTheSharedInstance) {
    // There are three levels, so the last index is 2 and asking for 5 stops there. Ward begins
    // unlocked and the script unlocks index 1, Corridor, which makes two of the three.
    content_.Write("data/levels.json", R"({"class": "LevelsData", "fields": {"levels": [
        {"levelName": "Ward", "isUnlocked": true}, {"levelName": "Corridor"}, {"levelName": "Roof"}]}})");
    EXPECT_EQ(Run("expect asset:data/levels.json LevelsData.CurrentLevelIndex 0\n"
                  "call asset:data/levels.json LevelsData.SetCurrentLevelIndex 5\n"   // clamped to the list
                  "expect asset:data/levels.json LevelsData.CurrentLevelIndex 2\n"
                  "call asset:data/levels.json LevelsData.UnlockLevel 1\n"
                  "get asset:./data/levels.json LevelsData.levels\n"),  // any spelling of the content path
              nw::kConsoleOk)
        << err_.str();
    const std::string out = out_.str();
    size_t unlocked = 0;
    for (size_t at = out.find("\"isUnlocked\": true"); at != std::string::npos; at = out.find("\"isUnlocked\": true", at + 1))
        ++unlocked;
    EXPECT_EQ(unlocked, 2u) << out;
    // The instance every scene is handed.
    nw::LoadError e;
    // Asks the engine's content for the asset by its path. Finding index 2 here shows that the
    // console changed the very instance the content hands out.
    nw::Asset* shared = engine_->content().GetAsset("data/levels.json", &e);
    ASSERT_NE(shared, nullptr);
    // Reads the property through the class description, as it has no plain member to name here.
    // The getter is given the pointer that the class's own cast returns, not the Asset pointer.
    nw::Json index = shared->GetClass().FindField("CurrentLevelIndex")->get(shared->GetClass().cast(shared), console_->values());
    EXPECT_EQ(index, 2);

    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"get asset:data/levels.json Counter.count", "asset:data/levels.json is a LevelsData, not a Counter"},
        {"get asset:data/none.json LevelsData.levels", "no asset at asset:data/none.json"},
        {"get asset:../outside.json LevelsData.levels", "no asset at asset:../outside.json"},
        {"get asset: LevelsData.levels", "missing the content path after asset:"},
        {"set asset:data/levels.json LevelsData.CurrentLevelIndex 1", "LevelsData.CurrentLevelIndex is read-only"},
    };
    // The cases tell apart an asset of another class, a file that is not there, a path leading out
    // of the content directory, a missing path and a read-only member. All are bad lines, not
    // failed expectations.
    for (const Case& c : cases) {
        err_.str("");
        EXPECT_EQ(console_->RunLine(c.line), nw::kConsoleBadInput) << c.line;
        EXPECT_THAT(err_.str(), HasSubstr(c.message)) << c.line;
    }
}

TEST_F(ConsoleTest, AnimatorParametersReadWithTheirValues) {
    // The parameters are declared as isClosed, speed, knocks, slam but read back in order of name,
    // so the expected list below is sorted. Bool and Trigger values read as 1 or 0.
    content_.Write("data/door.json", R"({"class": "AnimatorController", "fields": {
        "parameters": [{"name": "isClosed", "type": "Bool", "defaultBool": true},
                       {"name": "speed", "type": "Float", "defaultFloat": 1.5},
                       {"name": "knocks", "type": "Int", "defaultInt": 3}, {"name": "slam", "type": "Trigger"}],
        "states": [{"name": "Shut"}]}})");
    // Replaces the fixture's Main scene. This works because the file is read when Run loads it,
    // not when the engine is made.
    content_.Write("scenes/Main.json", nw::test::SceneFile({R"({"name": "Door", "components": [
        {"class": "Animator", "fields": {"controller": {"asset": "data/door.json"}}}]})"}));
    // The arrow compares the result of a call with the value after it. An argument may be given by
    // place or by name, as in the GetBool line.
    EXPECT_EQ(Run("expect /Door Animator.parameters [{\"name\": \"isClosed\", \"type\": \"Bool\", \"value\": 1},"
                  " {\"name\": \"knocks\", \"type\": \"Int\", \"value\": 3}, {\"name\": \"slam\", \"type\": \"Trigger\", \"value\": 0},"
                  " {\"name\": \"speed\", \"type\": \"Float\", \"value\": 1.5}]\n"
                  "call /Door Animator.SetTrigger \"slam\"\n"
                  "get /Door Animator.parameters\n"
                  "call /Door Animator.GetTrigger \"slam\" => true\n"
                  "call /Door Animator.SetBool \"isClosed\" false\n"
                  "call /Door Animator.GetBool name=\"isClosed\" => false\n"
                  "call /Door Animator.SetFloat \"speed\" 0.25\n"
                  "call /Door Animator.GetFloat \"speed\" => 0.25\n"
                  "call /Door Animator.GetInteger \"knocks\" => 3\n"),
              nw::kConsoleOk)
        << err_.str();
    // Printed by the get that follows SetTrigger; the same parameter read 0 in the first line of
    // the script.
    EXPECT_THAT(out_.str(), HasSubstr(R"({"name": "slam", "type": "Trigger", "value": 1})"));
    EXPECT_EQ(console_->RunLine("set /Door Animator.parameters []"), nw::kConsoleBadInput);  // read-only
}

TEST_F(ConsoleTest, StaticClassesHaveFieldsAndOperationsWithoutAnObject) {
    // Sets the starting value, since the static keeps whatever an earlier run in this process left
    // in it. From 1 the script sets 4, a bare Next gives 5, a step of 2 gives 7, and Doubled then
    // reads 14.
    CtSettings::levelNo = 1;
    EXPECT_EQ(Run("expect static:CtSettings CtSettings.levelNo 1\n"
                  "set static:CtSettings CtSettings.levelNo 4\n"
                  "call static:CtSettings CtSettings.Next => 5\n"
                  "call static:CtSettings CtSettings.Next step=2\n"
                  "expect static:CtSettings CtSettings.Doubled 14\n"
                  "get static:CtSettings CtSettings.title\n"
                  "ls static:CtSettings\n"
                  "ls static:\n"),
              nw::kConsoleOk)
        << err_.str();
    // Read straight from C++, so the console must have written to the real variable.
    EXPECT_EQ(CtSettings::levelNo, 7);
    const std::string out = out_.str();
    EXPECT_THAT(out, HasSubstr("static:CtSettings CtSettings.Next = 7\n"));
    EXPECT_THAT(out, HasSubstr("static:CtSettings CtSettings.title = \"Ward\"\n"));
    // The listing shows properties beside plain fields with their present values, and an operation
    // with its argument names, defaults and result.
    EXPECT_THAT(out, HasSubstr("static:CtSettings  static\n  field levelNo: int = 7\n  field title: string = \"Ward\"\n"
                               "  field Doubled: int = 14\n  static operation Next(step: int = 1): int\n"));
    EXPECT_THAT(out, HasSubstr("\nstatic:CtSettings\n"));

    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"get static:Nothing Nothing.x", "no static class \"Nothing\" (static classes: "},
        {"get static:Counter Counter.count", "no static class \"Counter\""},
        {"get static:CtSettings Counter.count", "static:CtSettings has the members of CtSettings: write CtSettings.count"},
        {"set static:CtSettings CtSettings.Doubled 3", "CtSettings.Doubled is read-only"},
        {"set static:CtSettings CtSettings.levelNo \"x\"", "CtSettings.levelNo (int): expected an int"},
    };
    for (const Case& c : cases) {
        err_.str("");
        EXPECT_EQ(console_->RunLine(c.line), nw::kConsoleBadInput) << c.line;
        EXPECT_THAT(err_.str(), HasSubstr(c.message)) << c.line;
    }
    // Neither of the refused set lines may have left a trace, so the value is still the 7 reached
    // above.
    EXPECT_EQ(CtSettings::levelNo, 7);
}

// --- expectations ---------------------------------------------------------------------------------

TEST_F(ConsoleTest, AbsenceAndCountsLookAfterTheLastMatch) {
    // Absence and counts look at the lines after the last match and leave that line out, while a
    // second expect-log may match it again. So after matching Clicker: 2, only Clicker: 3 is left
    // to count.
    const std::string presses = "press /Bell\npress /Bell\npress /Bell\n";  // Clicker: 1, 2 (goal), 3
    struct Case {
        const char* lines;
        int status;
    } cases[] = {
        {"expect-log-count 3 Counter Clicker\nexpect-log-count 1 Clicker: 2\nexpect-no-log Clicker: 4\n", nw::kConsoleOk},
        {"expect-no-log Clicker: 2\n", nw::kConsoleExpectFailed},
        {"expect-log-count 2 Counter Clicker\n", nw::kConsoleExpectFailed},
        // After a match only the lines that follow it count.
        {"expect-log Clicker: 2\nexpect-no-log Clicker: 2\nexpect-log-count 1 Counter Clicker\n", nw::kConsoleOk},
        {"expect-log Clicker: 2\nexpect-no-log Clicker: 3\n", nw::kConsoleExpectFailed},
        // Counting leaves the place of the last match alone.
        {"expect-log Clicker: 1\nexpect-log-count 2 Counter Clicker\nexpect-log Clicker: 2\n", nw::kConsoleOk},
        {"expect-log-line Counter Clicker: 3\n", nw::kConsoleOk},
        {"expect-log-line Clicker: 3\n", nw::kConsoleExpectFailed},  // a part of the line is not the line
        {"expect-analytics-count 1 goal\nexpect-analytics goal\nexpect-no-analytics goal\n", nw::kConsoleOk},
        {"expect-no-analytics goal\n", nw::kConsoleExpectFailed},
        {"expect-analytics-count 0 go\n", nw::kConsoleOk},  // whole names only
        {"expect-log-count many Clicker\n", nw::kConsoleBadInput},
    };
    for (const Case& c : cases) {
        // A new console for each case starts with no match and counts none of the lines logged in
        // earlier cases; otherwise the count of 3 could not hold. Run loads the scene again, which
        // puts Clicker back to 0.
        console_ = std::make_unique<nw::Console>(*engine_, out_, err_, options_);
        err_.str("");
        EXPECT_EQ(Run(presses + c.lines), c.status) << c.lines << err_.str();
    }
    // The errors are cleared before each case, so this reads those of the last one. The case with
    // the unreadable count must therefore stay at the end of the table.
    EXPECT_THAT(err_.str(), HasSubstr("the count must be a whole number"));
}

TEST_F(ConsoleTest, CountFailuresShowWhatWasFound) {
    EXPECT_EQ(Run("press /Bell\npress /Bell\nexpect-log-count 1 Counter Clicker\n"), nw::kConsoleExpectFailed);
    // The failure gives the count wanted and the count found, and then lists the lines it counted,
    // so the reason can be seen without the whole log.
    EXPECT_THAT(err_.str(), HasSubstr("expected: 1 × log line containing \"Counter Clicker\" so far"));
    EXPECT_THAT(err_.str(), HasSubstr("found:    2 log lines:\n      Counter Clicker: 1\n      Counter Clicker: 2\n"));
}

TEST_F(ConsoleTest, ToleranceAndStoredKind) {
    // The three keys are stored as different kinds, and level and title both look like 2, so a
    // kind written in the line must be checked as well as the value.
    prefs_.SetInt("level", 2);
    prefs_.SetFloat("volume", 0.5f);
    prefs_.SetString("title", "2");
    // A stored number of the other numeric kind is a failed expectation, as for level float 2. A
    // number given for a string, or null together with a kind, makes the line itself malformed.
    // The tolerance includes its bound: a count of 0 is within 1 of 1, but not within 0.5.
    struct Case {
        const char* line;
        int status;
    } cases[] = {
        {"expect /Spin Transform.localScale [1.004, 1, 1] within 0.01", nw::kConsoleOk},
        {"expect /Spin Transform.localScale [1.004, 1, 1]", nw::kConsoleExpectFailed},
        {"expect /Clicker Counter.count 1 within 1", nw::kConsoleOk},  // whole numbers within T too
        {"expect /Clicker Counter.count 1 within 0.5", nw::kConsoleExpectFailed},
        {"expect /Clicker Counter.count 0 within -1", nw::kConsoleBadInput},
        {"expect /Clicker SceneObject.name \"Clicker within 3\"", nw::kConsoleExpectFailed},  // a string holding the word
        {"expect-time-scale 1.05 within 0.1", nw::kConsoleOk},
        {"expect-pref volume 0.52 within 0.05", nw::kConsoleOk},
        {"expect-pref level int 2", nw::kConsoleOk},
        {"expect-pref level float 2", nw::kConsoleExpectFailed},
        {"expect-pref volume float 0.5", nw::kConsoleOk},
        {"expect-pref volume int 0.5", nw::kConsoleExpectFailed},
        {"expect-pref title string \"2\"", nw::kConsoleOk},
        {"expect-pref title int 2", nw::kConsoleExpectFailed},
        {"expect-pref level string 2", nw::kConsoleBadInput},
        {"expect-pref missing int null", nw::kConsoleBadInput},
    };
    ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
    // The lines are run singly on one console, so a case that fails does not keep the next from
    // running.
    for (const Case& c : cases) EXPECT_EQ(console_->RunLine(c.line), c.status) << c.line;
    EXPECT_THAT(err_.str(), HasSubstr("expected: pref \"level\" = 2 (float)\n    found:    2 (int)"));
}

// --- bad input that once hung or crashed ------------------------------------------------------------

TEST_F(ConsoleTest, RunawayAndMalformedArgumentsAreBadLines) {
    // Arrays nested 70000 deep, far over the limit of 64, in a line of 140000 brackets. It must be
    // refused with a message wherever a JSON value is read.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    // Numbers fail in different ways. A million million frames can be read but is over the limit
    // of 1000000, while twenty nines do not fit a 64-bit integer and so are no number at all. In
    // the same way nan is no number here, but 1e39 is one that lies beyond the largest float,
    // about 3.4e38.
    struct Case {
        std::string line;
        const char* message;
    } cases[] = {
        {"frames 1000000000000", "1000000000000 frames is more than one command may run (1000000 at most)"},
        {"frames 99999999999999999999", "the frame count must be a whole number"},
        {"seconds 1e12", "1e12 seconds is more than one command may run"},
        {"seconds 1e300", "1e300 seconds is more than one command may run"},
        {"move /Clicker nan 0 0", "X must be a number, found \"nan\""},
        {"move /Clicker 0 inf 0", "Y must be a number"},
        {"move /Clicker 0 0 1e300", "Z is out of the range of a float"},
        {"expect-near /Clicker 0 0 0 1e39", "the distance is out of the range of a float"},
        {"time-scale 1e30", "the time scale must be from 0 to 100"},
        {"time-scale -1", "the time scale must be from 0 to 100"},
        {"prefs set v float 1e39", "the value is out of the range of a float"},
        {"look 1e300 0", "DX is out of the range of a float"},
        {"stick left 0 -1e39", "Y is out of the range of a float"},
        {"expect /Clicker Counter.count " + deep, "the VALUE nests deeper than 64 arrays or objects"},
        {"set /Clicker Counter.count " + deep, "the VALUE nests deeper than 64 arrays or objects"},
        {"call /Clicker Counter.Add " + deep, "the argument nests deeper than 64"},
        {"expect-pref x " + deep, "the VALUE nests deeper than 64"},
    };
    ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
    for (const Case& c : cases) {
        err_.str("");
        // Shows only the start of the line on failure, as the nested ones would flood the test
        // output.
        EXPECT_EQ(console_->RunLine(c.line), nw::kConsoleBadInput) << c.line.substr(0, 60);
        EXPECT_THAT(err_.str(), HasSubstr(c.message)) << c.line.substr(0, 60);
    }
    // The oversized frames and seconds lines must be refused as a whole, not run up to the limit
    // and then stopped.
    EXPECT_EQ(engine_->clock().frameCount, 0);
    // Nesting up to the limit is fine.
    EXPECT_EQ(console_->RunLine("expect /Clicker Counter.count " + std::string(64, '[') + std::string(64, ']')),
              nw::kConsoleExpectFailed);
}

TEST_F(ConsoleTest, TextThatIsNotUtf8IsPrintedEscaped) {
    // The bytes FF and FE do not occur in UTF-8, and C3 opens a two-byte character that the end of
    // the string cuts off. Key and value are both invalid, so both have to be escaped when
    // printed.
    prefs_.SetString("\xff", "\xfe ok \xc3");
    ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
    EXPECT_EQ(console_->RunLine("prefs get \xff"), nw::kConsoleOk);
    EXPECT_THAT(out_.str(), HasSubstr("pref \"\\xFF\" = \"\\xFE ok \\xC3\" (string)\n"));
    EXPECT_EQ(console_->RunLine("expect-pref \xff \"x\""), nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("expected: pref \"\\xFF\" = \"x\"\n    found:    \"\\xFE ok \\xC3\" (string)"));
    // The expected value is a proper UTF-8 character and the stored one is not. Comparing them
    // must end as an ordinary mismatch, not as an error.
    EXPECT_EQ(console_->RunLine("expect-pref \xff \"\\u00e9\""), nw::kConsoleExpectFailed);
    // A field the game filled with such bytes prints the same way.
    nw::ConsoleValueContext::FindObject("/Clicker")->GetComponent<nw::demo::Counter>()->goalEvent = "caf\xe9";
    // E9 would open a three-byte character in UTF-8, but nothing follows it, so it is printed as
    // an escape while the letters before it stay as they are.
    EXPECT_EQ(console_->RunLine("get /Clicker Counter.goalEvent"), nw::kConsoleOk);
    EXPECT_THAT(out_.str(), HasSubstr("/Clicker Counter.goalEvent = \"caf\\xE9\"\n"));
    EXPECT_EQ(console_->RunLine("expect-scene \xff"), nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("expected: active scene \"\\xFF\""));
}

TEST_F(ConsoleTest, AnOperationThatThrowsEndsTheLineNotTheRun) {
    // Replaces Main with a scene that holds just the throwing component; Run then loads it from
    // the file.
    content_.Write("scenes/Main.json", nw::test::SceneFile({R"({"name": "T", "components": [{"class": "CtThrower"}]})"}));
    // The exception is caught for the line and turned into the status of a bad one, with the
    // exception's own text in the message. Had it left Run, the test would end here.
    EXPECT_EQ(Run("call /T CtThrower.Throw\n"), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("test.nwc:1: error: the command stopped with an exception: level index 9 is out of range"));
}

TEST_F(ConsoleTest, AScriptThatCannotBeReadIsBadInput) {
    ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
    // On Linux a directory can be opened as a stream, but reading from it fails. The console has
    // to tell this from the plain end of a script, or it would report success for a script it
    // never read.
    std::ifstream directory(content_.dir());
    EXPECT_EQ(console_->Run(directory, "scripts/"), nw::kConsoleBadInput);
    EXPECT_THAT(err_.str(), HasSubstr("scripts/:1: error: the script cannot be read on from here"));
}

TEST_F(ConsoleTest, QuitEndsTheScriptWithTheStatusSoFar) {
    // Nothing has failed before quit, so the status is zero, and the line after it is not run.
    EXPECT_EQ(Run("echo one\nquit\necho two\n"), nw::kConsoleOk);
    EXPECT_THAT(out_.str(), HasSubstr("one"));
    EXPECT_THAT(out_.str(), Not(HasSubstr("two")));
    // The command takes no argument, so the extra word makes it a bad line instead of being
    // ignored.
    EXPECT_EQ(console_->RunLine("quit now"), nw::kConsoleBadInput);
}

// --- the command table ------------------------------------------------------------------------------

TEST_F(ConsoleTest, HelpListsEveryCommandOfTheTable) {
    ASSERT_EQ(console_->LoadScene("Main"), nw::kConsoleOk);
    EXPECT_EQ(console_->RunLine("help"), nw::kConsoleOk);
    // Walks the command table itself, so a new command is checked without a change here: help must
    // show its usage line, and it needs a summary and a function to run.
    for (const nw::ConsoleCommand* c : nw::ConsoleCommandList()) {
        EXPECT_THAT(out_.str(), HasSubstr("    " + c->usage + "\n")) << c->name;
        EXPECT_FALSE(c->summary.empty()) << c->name;
        EXPECT_TRUE(c->run) << c->name;
    }
    out_.str("");
    EXPECT_EQ(console_->RunLine("help expect-near"), nw::kConsoleOk);
    EXPECT_THAT(out_.str(), HasSubstr("expect-near PATH X Y Z R\n    the object's world position"));
    EXPECT_EQ(console_->RunLine("help frobnicate"), nw::kConsoleBadInput);
}

TEST(ConsoleReference, DocsHoldTheTablesOfTheCommandTable) {
    // The docs directory is found as a sibling of the content directory, whose path is set at
    // build time.
    const std::filesystem::path file = std::filesystem::path(NIGHTWARD_CONTENT_DIR).parent_path() / "docs" / "console.md";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::string opening = "then paste. -->\n\n", closing = "\n<!-- End of the generated tables. -->";
    size_t from = doc.find(opening), to = doc.find(closing);
    // Both notes must be found before the offsets are used, as adding to npos would wrap round to
    // a small and wrong position.
    ASSERT_NE(from, std::string::npos) << "the opening note of the generated tables is missing";
    ASSERT_NE(to, std::string::npos) << "the closing note of the generated tables is missing";
    // Moves past the opening note, so that only the text between the two is compared. It has to
    // match the generated reference character for character, line breaks included.
    from += opening.size();
    EXPECT_EQ(doc.substr(from, to - from), nw::ConsoleCommandReference())
        << "docs/console.md is out of step with the command table: paste the output of `help --markdown` "
           "between the notes";
}

// --- the executable ---------------------------------------------------------------------------

// Runs nightward with these arguments (no shell), standard input from /dev/null and its output
// dropped; returns the exit status.
int RunNightward(std::vector<std::string> args) {
    // The path of the program goes first, both as the file to start and as argument zero.
    args.insert(args.begin(), NIGHTWARD_EXE);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The null pointer added after them marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty standard input ends at once, so a run without a script finishes instead of waiting
    // for someone to type.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The child gets this process's environment, and a path with no search through PATH.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one. It stands for a
    // child that could not be started and, below, for one ended by a signal.
    if (rc != 0) return -1;
    int status = 0;
    // Waits for the child to end, so a caller may read the files it wrote as soon as this returns.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ConsoleTest, ExecutableExitStatuses) {
    // One script for each status: 0 for passing, 1 for an expectation that fails because the count
    // is 0, and 2 for a line that lacks its member and value.
    content_.Write("pass.nwc", "expect-scene Main\nframes 2\n");
    content_.Write("fail.nwc", "expect /Clicker Counter.count 1\n");
    content_.Write("bad.nwc", "expect /Clicker\n");
    const std::string dir = content_.dir().string();
    // Puts the options shared by nearly all the runs in front of the ones a case adds.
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
    EXPECT_EQ(run({"--script", dir}), 2);  // a directory reads as nothing: no passing run
    EXPECT_EQ(run({"--scene", "Broken", "--script", dir + "/pass.nwc"}), 2);
    EXPECT_EQ(run({"--scene", "Nowhere"}), 2);
    EXPECT_EQ(run({"--fps", "0"}), 2);
    EXPECT_EQ(run({"--no-such-option"}), 2);
    EXPECT_EQ(run({"--log-file", dir + "/no/such/dir/log.txt"}), 2);
    // Calls the function directly, because the helper above would already name the content
    // directory that this case must replace.
    EXPECT_EQ(RunNightward({"--headless", "--content", dir + "/nowhere", "--prefs", ":memory:"}), 2);
    // Ad network settings on the command line take the console's ads command.
    content_.Write("ads.nwc", "expect-ad mobile asked * 0\n");
    // The option may be given more than once, and each value is a line for the ads command. The
    // script passes as no ad has been asked for; below, an unknown network or a fill of 2 ends the
    // run as bad input.
    EXPECT_EQ(run({"--ads", "mobile fill 0", "--ads", "mediation delay 10", "--script", dir + "/ads.nwc"}), 0);
    EXPECT_EQ(run({"--ads", "nowhere fill 0"}), 2);
    EXPECT_EQ(run({"--ads", "mobile fill 2"}), 2);
}

TEST_F(ConsoleTest, ExecutableWritesAnalyticsAndLogFiles) {
    // Two presses bring Clicker exactly to its goal of 2, which sends one analytics event.
    content_.Write("goal.nwc", "press /Bell\npress /Bell\n");
    const std::string dir = content_.dir().string();
    EXPECT_EQ(RunNightward({"--headless", "--content", dir, "--prefs", ":memory:", "--script", dir + "/goal.nwc",
                            "--analytics", dir + "/events.jsonl", "--log-file", dir + "/log.txt"}),
              0);
    std::ifstream events(dir + "/events.jsonl");
    std::string line;
    // Each event is a JSON object on a line of its own, so the first line can be parsed by itself.
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_EQ(nw::Json::parse(line).at("name"), "goal");
    std::stringstream log;
    // The temporary stream lives until the end of this statement, which is long enough for its
    // whole buffer to be copied.
    log << std::ifstream(dir + "/log.txt").rdbuf();
    // The two lines must be neighbours and in this order: the count that reaches the goal is
    // logged first and the event it causes straight after.
    EXPECT_THAT(log.str(), HasSubstr("Counter Clicker: 2\nanalytics: goal\n"));
}

}  // namespace
