// The console's call: several arguments by position and by name, defaults, and `=> VALUE` checking
// the result; a result that differs fails the script (status 1), a call that does not fit is a bad
// line (status 2) naming the forms the operation takes.
#include "TestContent.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

// Runs console scripts against a real engine and a scene with a single Counter object, keeping
// normal output and errors apart so that a test can check each.
class ConsoleCall : public ::testing::Test {
protected:
    ConsoleCall() {
        content_.WriteSceneList({{"Main", "scenes/Main.json"}});
        content_.Write("scenes/Main.json", nw::test::SceneFile({
            R"({"name": "Clicker", "components": [{"class": "Counter", "fields": {"goal": 0}}]})"}));
        engine_ = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content_.dir()});
        console_ = std::make_unique<nw::Console>(*engine_, out_, err_, options_);
    }

    // Empties both streams and reloads the scene, so neither the text nor the count of an earlier
    // script carries over. If the load fails, its status is returned and the script is not run.
    // The name call.nwc is what error messages show before the line number.
    int Run(const std::string& script) {
        out_.str("");
        err_.str("");
        if (int status = console_->LoadScene("Main"); status != nw::kConsoleOk) return status;
        std::istringstream in(script);
        return console_->Run(in, "call.nwc");
    }

    // The order matters: members are destroyed from the last up, so the console goes before the
    // streams and the engine it was given, and the content folder goes last.
    nw::test::TestContent content_;
    nw::ConsoleOptions options_;
    std::unique_ptr<nw::Engine> engine_;
    std::ostringstream out_, err_;
    std::unique_ptr<nw::Console> console_;
};

TEST_F(ConsoleCall, ResultsArePrintedOrChecked) {
    // One argument by position and one by name: 2 added 2 times gives 4.
    EXPECT_EQ(Run("call /Clicker Counter.AddSeveral 2 times=2\n"), nw::kConsoleOk) << err_.str();
    EXPECT_EQ(out_.str(), "/Clicker Counter.AddSeveral = 4\n");

    // Here times keeps its default of 1, so the result is 2 and not the expected 5.
    EXPECT_EQ(Run("call /Clicker Counter.AddSeveral 2 => 5\n"), nw::kConsoleExpectFailed);
    EXPECT_THAT(err_.str(), HasSubstr("call.nwc:1: expectation failed: call /Clicker Counter.AddSeveral 2 => 5\n"
                                      "    expected: Counter.AddSeveral => 5\n    found:    2\n"));
}

TEST_F(ConsoleCall, CallsThatDoNotFitAreBadLines) {
    // The messages are matched as parts of the error text, so they may stop short. In "argument 4
    // by position" the 4 is the value written, not its place. The word soon fails because a JSON
    // string needs quotes.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"call /Clicker Counter.AddSeveral",
         "Counter.AddSeveral takes AddSeveral(amount: int, times: int = 1); found no argument (amount: missing argument"},
        {"call /Clicker Counter.AddSeveral 1 2 3", "too many arguments: expected at most 2 (int, int), found number 3"},
        {"call /Clicker Counter.AddSeveral 1 colour=2", "unknown argument: expected an argument of AddSeveral (amount, times)"},
        {"call /Clicker Counter.AddSeveral times=1 4", "argument 4 by position after one by name"},
        {"call /Clicker Counter.AddSeveral amount=", "missing the value of amount="},
        {"call /Clicker Counter.AddSeveral 1 soon", "argument 2 must be JSON"},
        {"call /Clicker Counter.Add 1 2", "Counter.Add takes Add(int) or Add(string); found the arguments 1, 2"},
        {"call /Clicker Counter.Reset => 0", "Reset() returns nothing to check"},
        {"call /Clicker Counter.AddSeveral 1 =>", "missing the expected result after =>"},
    };
    // EXPECT rather than ASSERT, so one wrong message does not keep the remaining lines from being
    // tried.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), nw::kConsoleBadInput) << c.line;
        EXPECT_THAT(err_.str(), HasSubstr(c.message)) << c.line;
    }
    EXPECT_EQ(Run("expect /Clicker Counter.count 0\n"), nw::kConsoleOk) << "no bad call changed the count";
}

}  // namespace
