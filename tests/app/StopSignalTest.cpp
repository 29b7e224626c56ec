// Ctrl-C and SIGTERM end a run of the executable the ordinary way: what the game wrote to its
// preferences is on disk afterwards, and the parent still sees the signal.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The executable with its standard input and output on pipes.
class Game {
public:
    Game(const fs::path& prefs, const char* script) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) ADD_FAILURE() << "pipe failed";
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            const std::string prefsArg = prefs.string();
            if (script)
                execl(NIGHTWARD_EXE, NIGHTWARD_EXE, "--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs",
                      prefsArg.c_str(), "--script", script, static_cast<char*>(nullptr));
            else
                execl(NIGHTWARD_EXE, NIGHTWARD_EXE, "--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs",
                      prefsArg.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Game() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(in_);
        close(out_);
    }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Reads standard output until it holds `needle` or ten seconds pass.
    bool WaitFor(const std::string& needle) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output_.find(needle) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Signals the game and waits (ten seconds at most) for it to end; the wait status.
    int Stop(int signal) {
        kill(pid_, signal);
        return Wait();
    }
    // Waits (ten seconds at most) for the game to end; the wait status.
    int Wait() {
        int status = 0;
        for (int i = 0; i < 1000; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                // Everything it printed, to its end.
                char buffer[4096];
                for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;) output_.append(buffer, static_cast<size_t>(n));
                return status;
            }
            usleep(10'000);
        }
        ADD_FAILURE() << "the game did not stop within ten seconds";
        return -1;
    }
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool waited_ = false;
    std::string output_;
};

class StopSignal : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "nw-stop-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// The write is still the console's frame when the signal comes: no frame has ended to hand it
// to the disk, so only an ordinary end of the run saves it.
TEST_P(StopSignal, WhileWaitingForInputKeepsTheFramesWrites) {
    const fs::path prefs = dir_ / "prefs.sqlite3";
    {
        Game game(prefs, nullptr);
        game.Send("prefs set progress int 7");
        game.Send("prefs get progress");
        ASSERT_TRUE(game.WaitFor("= 7 (int)")) << game.output();
        const int status = game.Stop(GetParam());
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), GetParam());
    }
    nw::SqlitePreferenceStore store(prefs);
    EXPECT_EQ(store.GetInt("progress", -1), 7);
}

TEST_P(StopSignal, InTheMiddleOfAScriptEndsAtTheFrameAndSaves) {
    const fs::path prefs = dir_ / "prefs.sqlite3";
    const fs::path script = dir_ / "long.nwc";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        // Far longer than the test waits; a command runs at most a million frames.
        std::fputs("prefs set progress int 3\nprefs get progress\n", f);
        for (int i = 0; i < 1000; ++i) std::fputs("frames 1000000\n", f);
        std::fclose(f);
    }
    {
        Game game(prefs, script.c_str());
        ASSERT_TRUE(game.WaitFor("= 3 (int)")) << game.output();
        const int status = game.Stop(GetParam());
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), GetParam());
    }
    nw::SqlitePreferenceStore store(prefs);
    EXPECT_EQ(store.GetInt("progress", -1), 3);
}

// A script read from a pipe: the signal comes while the console waits for its next line. The run
// ends at once, and a line that arrives after the signal is not run.
TEST_P(StopSignal, WhileAPipedScriptWaitsEndsWithoutTheNextLine) {
    const fs::path prefs = dir_ / "prefs.sqlite3";
    const fs::path pipe = dir_ / "script.fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Read and write: opening never waits for the other end, and the game never sees an end.
    const int writer = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    signal(SIGPIPE, SIG_IGN);
    {
        Game game(prefs, pipe.c_str());
        const std::string first = "prefs set progress int 5\nprefs get progress\n";
        ASSERT_EQ(write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        ASSERT_TRUE(game.WaitFor("= 5 (int)")) << game.output();
        kill(game.pid(), GetParam());
        // The next line comes a moment later, as from a script's writer that goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string next = "prefs set progress int 9\nprefs get progress\n";
        [[maybe_unused]] ssize_t ignored = write(writer, next.data(), next.size());
        const auto start = std::chrono::steady_clock::now();
        const int status = game.Wait();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "promptly";
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), GetParam());
        EXPECT_EQ(game.output().find("= 9 (int)"), std::string::npos) << game.output();
    }
    close(writer);
    nw::SqlitePreferenceStore store(prefs);
    EXPECT_EQ(store.GetInt("progress", -1), 5);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace
