// The console typed at a terminal: nightward runs on a pseudo-terminal, as under a person's
// shell, and gets a prompt, goes on after a mistake, ends at `quit` and keeps its history.
#include "TestContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

struct Session {
    std::string output;
    int status = -1;
};

size_t Prompts(const std::string& output) {
    size_t n = 0;
    for (size_t at = output.find("nightward> "); at != std::string::npos; at = output.find("nightward> ", at + 1)) ++n;
    return n;
}

// Runs nightward on a new pseudo-terminal and types each entry of `typed` at a prompt, as a
// person would, reading everything it prints until it exits (killed after 20 s, so a hang fails
// instead of stalling the suite).
Session TypeAtTerminal(const std::vector<std::string>& extraArgs, const std::vector<std::string>& typed,
                       const std::string& home) {
    Session s;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return s;
    const std::string slave = ptsname(master);

    std::vector<std::string> args = {NIGHTWARD_EXE, "--headless", "--prefs", ":memory:"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "TERM=xterm", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // the terminal becomes the child's own
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, slave.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        close(master);
        return s;
    }
    size_t next = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) {
            if (waitpid(pid, &s.status, WNOHANG) == pid) break;
            continue;
        }
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the terminal closed with the last process on it
        s.output.append(buffer, static_cast<size_t>(n));
        if (next < typed.size() && Prompts(s.output) > next) {
            const std::string& line = typed[next++];
            if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ADD_FAILURE() << "short write";
        }
    }
    // The terminal closes as the process ends; give it until the deadline to be reaped.
    bool ended = false;
    while (!(ended = waitpid(pid, &s.status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
        usleep(10'000);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &s.status, 0);
        ADD_FAILURE() << "nightward did not end; it printed:\n" << s.output;
    }
    close(master);
    s.status = WIFEXITED(s.status) ? WEXITSTATUS(s.status) : -1;
    return s;
}

TEST(ConsoleTerminal, PromptsGoesOnAfterMistakesAndKeepsTheHistory) {
    if (int probe = posix_openpt(O_RDWR | O_NOCTTY); probe < 0) GTEST_SKIP() << "no pseudo-terminals here";
    else close(probe);
    nw::test::TestContent content;
    content.WriteSceneList({{"Main", "scenes/Main.json"}});
    content.Write("scenes/Main.json", nw::test::SceneFile({R"({"name": "Lamp"})"}));
    const std::string home = content.dir().string();
    Session s = TypeAtTerminal({"--content", home}, {"echo hello\n", "frobnicate\n", "echo still here\n", "quit\n"},
                               home);
    EXPECT_THAT(s.output, HasSubstr("nightward> "));
    EXPECT_THAT(s.output, HasSubstr("hello"));
    EXPECT_THAT(s.output, HasSubstr("unknown command \"frobnicate\""));
    EXPECT_THAT(s.output, HasSubstr("still here"));
    EXPECT_EQ(s.status, 2);  // the first failure's status

    std::ifstream history(home + "/data/nightward/console_history");
    std::stringstream kept;
    kept << history.rdbuf();
    EXPECT_THAT(kept.str(), HasSubstr("frobnicate"));
    EXPECT_THAT(kept.str(), HasSubstr("still"));

    // The next session starts with it: Ctrl-P twice brings back the line before the last.
    Session next = TypeAtTerminal({"--content", home}, {"\x10\x10\n", "quit\n"}, home);
    EXPECT_THAT(next.output, HasSubstr("\nstill here\r\n"));
    EXPECT_EQ(next.status, 0);
}

}  // namespace
