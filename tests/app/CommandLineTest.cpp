// The executable's command line: a value that is not usable (a frame rate that is no number, a
// number that would wrap round into range) is refused with exit 2 before anything runs, and a
// file the run writes that does not land is an error, never a "written" empty file.
#include "tests/game/levels/RunGame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(CommandLine, FpsMustBeANumberFromOneToAThousand) {
    struct Case {
        const char* fps;
        int status;
    } cases[] = {{"nan", 2}, {"-nan", 2}, {"NaN", 2}, {"inf", 2}, {"0", 2}, {"1001", 2}, {"1e400", 2},
                 {"1", 0},   {"30", 0},   {"1000", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:", "--fps",
                                     c.fps, "--script", "/dev/null"}),
                  c.status);
    }
}

const std::vector<std::string> kHeadless = {"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:"};

// A scratch path of this process's own: the whole binary and its single tests may run at once.
std::string Scratch(const std::string& name) { return testing::TempDir() + "nw-" + std::to_string(getpid()) + "-" + name; }

std::vector<std::string> Headless(std::vector<std::string> more) {
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Each number past its type's range once wrapped round into a valid one (4294967297 read as 1).
TEST(CommandLine, NumbersOutOfRangeAreRefusedNotWrapped) {
    const std::string png = Scratch("wrap.png");
    const std::vector<std::vector<std::string>> bad = {
        {"--map", "4294967297", png},      {"--map", "2147483648", png},       {"--map", "0", png},
        {"--map", "1x", png},              {"--autoplay", "4294967297"},       {"--autoplay", ""},
        {"--autoplay", "41"},              {"--autoplay", "+1"},               {"--window", "4294968576x720", "--script", "/dev/null"},
        {"--window", "1280x-720", "--script", "/dev/null"},                    {"--window", "1280x720x", "--script", "/dev/null"},
        {"--seed", "-1", "--script", "/dev/null"},                             {"--seed", "18446744073709551616", "--script", "/dev/null"},
        {"--seed", "", "--script", "/dev/null"},                               {"--seed", "0x10", "--script", "/dev/null"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_EQ(nw::test::RunGame(args[0] == "--map" ? args : Headless(args)), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(png)) << "no level was drawn";
    EXPECT_EQ(nw::test::RunGame(Headless({"--seed", "18446744073709551615", "--window", "16384x1", "--script", "/dev/null"})), 0);
}

// A full device takes nothing: the picture, the map, the report, the log and the analytics each
// fail the run with exit 2 (one message on standard error) instead of saying "written".
TEST(CommandLine, AFullDeviceFailsEveryFileTheRunWrites) {
    const std::string script = Scratch("full.nwc"), shotScript = Scratch("full-shot.nwc");
    std::ofstream(script) << "call asset:data/levels.json LevelsData.SetCurrentLevelIndex 0\nscene Gameplay\nframes 30\n";
    std::ofstream(shotScript) << "frames 2\nscreenshot /dev/full\n";
    const std::vector<std::vector<std::string>> runs = {
        Headless({"--script", script, "--screenshot", "/dev/full"}),
        {"--map", "1", "/dev/full", "--window", "64x64"},
        Headless({"--script", shotScript}),
        Headless({"--autoplay", "1", "--autoplay-report", "/dev/full"}),
        Headless({"--script", script, "--log-file", "/dev/full"}),
        Headless({"--script", script, "--analytics", "/dev/full"}),
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[args.size() - 1] + " " + args[args.size() - 2]);
        EXPECT_EQ(nw::test::RunGame(args), 2);
    }
    // And where the disk has room the same runs write their files.
    const std::string shot = Scratch("shot.png");
    EXPECT_EQ(nw::test::RunGame(Headless({"--script", script, "--screenshot", shot})), 0);
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    for (const std::string& f : {script, shotScript, shot}) std::remove(f.c_str());
}

// A pipe named as the store would block the first read for ever: refused at once.
TEST(CommandLine, APrefsFileThatIsNoRegularFileIsRefusedAtStart) {
    const std::string fifo = Scratch("prefs.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", fifo, "--script", "/dev/null"}), 2);
    EXPECT_EQ(nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", testing::TempDir(), "--script", "/dev/null"}), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    std::remove(fifo.c_str());
}

}  // namespace
