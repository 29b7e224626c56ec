// Opening a web address with a window: the opener runs as a child process and is waited for, so
// no finished child is left behind as a zombie.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Children of this process that have exited but were never waited for.
int Zombies() {
    int count = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!in || !std::getline(in, stat)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its last ')'.
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (state == "Z" && ppid == self) ++count;
    }
    return count;
}

TEST(OpenURL, TheOpenerIsWaitedForOnceItExits) {
    nw::test::TestContent bin;
    bin.Write("xdg-open", "#!/bin/sh\nexit 0\n");
    fs::permissions(bin.dir() / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (bin.dir().string() + ":" + saved).c_str(), 1);

    nw::EngineOptions windowed;
    windowed.headless = false;
    nw::Engine engine(windowed);
    const int before = Zombies();
    EXPECT_TRUE(nw::Application::OpenURL("https://example.org/a b"));
    EXPECT_TRUE(nw::Application::OpenURL("http://example.org/"));
    int zombies = 0;
    // The opener exits at once; give it a moment, then no zombie may stay.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        zombies = Zombies() - before;
        if (zombies == 0 && i >= 4) break;
    }
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(zombies, 0);
}

}  // namespace
