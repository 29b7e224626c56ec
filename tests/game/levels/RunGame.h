#pragma once
// Runs the nightward executable with the given arguments (no shell) and returns its exit status,
// or -1 when it could not be started or did not exit normally.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace nw::test {

inline int RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = NIGHTWARD_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace nw::test
