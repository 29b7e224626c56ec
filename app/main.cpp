// The nightward executable. It plays in a window, or runs headless: the console reads commands
// from a script (or standard input) and the exit status tells how the run went.
#include "engine/ads/AdNetworks.h"
#include "engine/audio/AudioMixer.h"
#include "play/bot/Autoplay.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleTerminal.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/os/egl/Offscreen.h"
#include "play/map/MapCommand.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/reflect/Schema.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PlayStatus.h"
#include "engine/os/sdl/Window.h"
#include "nw/Log.h"
#include "nw/UI.h"
#include "persistence/GMKeys.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <vector>

#ifndef NIGHTWARD_VERSION
#define NIGHTWARD_VERSION "unknown"
#endif
#ifndef NIGHTWARD_CONTENT_DIR
#define NIGHTWARD_CONTENT_DIR "content"
#endif

namespace {

struct Options {
    bool headless = false;
    std::string scene;
    std::string script;
    std::string content = NIGHTWARD_CONTENT_DIR;
    uint64_t seed = 0;
    double fps = 60;
    std::string logFile;
    std::string analytics;
    std::optional<std::string> prefs;
    std::vector<std::string> ads;  // "NETWORK SETTING VALUE", as the console's ads command takes
    bool listClasses = false;
    bool schema = false;
    std::string window;            // "WxH"
    bool fullscreen = false;
    std::string screenshot;
    std::optional<int> difficulty;
    std::string autoplay;          // "all" or a level number
    std::vector<std::string> map;  // level number and picture file
    std::string autoplayReport;
    std::string record;
    std::string replay;
    std::string status;
};

// The window's sound. Without a sound device the game says so once and runs silent; the headless
// console never opens one.
std::unique_ptr<nw::AudioMixer> StartSound(nw::Engine& engine) {
    std::string error;
    std::unique_ptr<nw::AudioMixer> mixer = nw::AudioMixer::OpenDevice(&error);
    if (!mixer) {
        nw::Log::Warning("no sound: {}; the game runs silent", error);
        return nullptr;
    }
    engine.AddService(mixer.get());
    return mixer;
}

int Fail(const std::string& message) {
    std::cerr << "nightward: " << message << '\n';
    return nw::kConsoleBadInput;
}

// "1280x720" to a size; false for anything else.
bool ParseSize(const std::string& text, int* w, int* h) {
    char x = 0, extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", w, &x, h, &extra) == 3 && (x == 'x' || x == 'X') && *w > 0 &&
           *h > 0 && *w <= 16384 && *h <= 16384;
}

// The window mode: plays from the loaded scene until the window closes.
int PlayInWindow(nw::Engine& engine, const Options& o) {
    nw::WindowOptions w;
    if (!o.window.empty()) ParseSize(o.window, &w.width, &w.height);
    w.fullscreen = o.fullscreen;
    w.record = o.record;
    w.status = o.status;
    std::string error;
    int status = nw::RunWindow(engine, w, &error);
    if (status != 0) return Fail(error + " (pass --headless to play without a window)");
    return nw::kConsoleOk;
}

// The typed console's history, beside the default preference store.
std::filesystem::path ConsoleHistoryPath() { return nw::DefaultPrefsPath().parent_path() / "console_history"; }

// Ctrl-C and SIGTERM end the run the ordinary way, so the preference store is flushed by its
// owner as at any other end; the handler only takes note. A second signal stops at once.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

// Only the main thread's wait for input is interrupted by a signal, so one that lands on another
// thread (the store's writer, a scene loader) is passed on to it.
pthread_t g_mainThread;
// Written by the handler, so a console waiting for its next line of input wakes even when the
// signal came just before the wait began.
int g_wake[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        pthread_kill(g_mainThread, signal);
        return;
    }
    if (g_stopSignal.exchange(signal) != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (g_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = write(g_wake[1], &byte, 1);
    }
}

void CatchStopSignals() {
    g_mainThread = pthread_self();
    if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a console waiting for a line of standard input wakes up and ends.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Standard input that reads as ended once a stop signal has come.
class StoppableInput final : public std::streambuf {
protected:
    int_type underflow() override {
        while (g_stopSignal.load() == 0) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
            if (poll(fds, g_wake[0] >= 0 ? 2 : 1, -1) < 0) {
                if (errno == EINTR) continue;
                return traits_type::eof();
            }
            if (fds[1].revents != 0) break;
            if (fds[0].revents == 0) continue;
            const ssize_t n = read(STDIN_FILENO, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return traits_type::eof();
            setg(buffer_, buffer_, buffer_ + n);
            return traits_type::to_int_type(buffer_[0]);
        }
        return traits_type::eof();
    }

private:
    char buffer_[4096];
};

// Ends the run at the end of the frame in which a stop signal came.
class StopOnSignal final : public nw::FrameService {
public:
    explicit StopOnSignal(nw::Engine& engine) : engine_(engine) { engine.AddService(this); }
    void EndOfFrame() override {
        if (g_stopSignal.load() != 0) engine_.RequestQuit();
    }

private:
    nw::Engine& engine_;
};

int Run(int argc, char** argv);

// --map N PATH.png: the level drawn from above; the command opens the level itself.
int DrawMap(const Options& o, int width, int height) {
    int level = 0;
    char extra = 0;
    if (std::sscanf(o.map[0].c_str(), "%d%c", &level, &extra) != 1)
        return Fail("--map: expected a level number, found \"" + o.map[0] + "\"");
    nw::map::MapRequest request;
    request.level = level, request.picture = o.map[1], request.content = o.content;
    request.width = width, request.height = height;
    if (!o.autoplayReport.empty()) request.report = o.autoplayReport;
    return nw::map::RunMapCommand(request, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    CatchStopSignals();
    const int status = Run(argc, argv);
    // Everything is flushed and closed by now; the parent still learns how the run ended.
    if (const int signal = g_stopSignal.load()) {
        std::cerr << "nightward: stopped by signal " << signal << "\n";
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
}

namespace {

int Run(int argc, char** argv) {
    Options o;
    CLI::App app{"Nightward: a first-person horror escape game"};
    app.set_version_flag("--version", "nightward " NIGHTWARD_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window, driven by the console");
    app.add_option("--scene", o.scene, "Scene to start in, by name or build index (default: the list's start scene)");
    app.add_option("--script", o.script, "Console script to run (default: standard input)");
    app.add_option("--content", o.content, "Content folder holding scenes.json")->capture_default_str();
    app.add_option("--seed", o.seed, "Seed of the random generator")->capture_default_str();
    app.add_option("--fps", o.fps, "Virtual frames per second")->check(CLI::Range(1.0, 1000.0))->capture_default_str();
    app.add_option("--log-file", o.logFile, "Also append the log to this file");
    app.add_option("--analytics", o.analytics, "Append one JSON line per analytics event to this file");
    app.add_option("--prefs", o.prefs, "Preference store file, or :memory: for one that is not kept");
    app.add_option("--ads", o.ads, "A simulated ad network's setting, e.g. --ads \"mobile fill 0.5\" (repeatable)");
    app.add_flag("--list-classes", o.listClasses, "Print every bound class with its fields and operations, then exit");
    app.add_flag("--schema", o.schema, "Print the JSON Schema of content files, generated from the bind tables, then exit");
    app.add_option("--window", o.window, "Window size WxH (headless: the virtual screen, 1280x720 unless given)");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)");
    app.add_option("--screenshot", o.screenshot, "Headless: write a PNG of the last frame after the script");
    app.add_option("--difficulty", o.difficulty, "Store this difficulty level (0 Baby .. 4 NightMare) before the start scene")
        ->check(CLI::Range(0, 4));
    app.add_option("--autoplay", o.autoplay, "Headless: the bot plays level N (1-40), or all of them through the menus");
    app.add_option("--map", o.map, "Draw level N (1-40) from above into a PNG, then exit (--window sets its size)")
        ->expected(2)->type_name("N PATH.png");
    app.add_option("--autoplay-report", o.autoplayReport, "Append a JSON line per level played; with --map, draw its last run");
    app.add_option("--record", o.record, "In the window: keep every input event with its frame in this file (plays on the fixed clock)");
    app.add_option("--replay", o.replay, "Headless: play a recording made with --record, frame for frame");
    app.add_option("--status", o.status,
                   "Write a one-line JSON status of the play here: in the window when FILE.request appears, and at the end");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with status 0; a bad command line with 2.
        return app.exit(e) == 0 ? 0 : nw::kConsoleBadInput;
    }
    // Both read only the bind tables, which exist before main runs: no engine, no content.
    if (o.listClasses) {
        nw::ListClasses(std::cout);
        return 0;
    }
    if (o.schema) {
        std::cout << nw::SceneSchema().dump(2) << '\n';
        return 0;
    }
    // The range check lets "nan" through (it compares false both ways); a frame rate must be a number.
    if (!std::isfinite(o.fps) || o.fps < 1 || o.fps > 1000)
        return Fail(fmt::format("--fps: expected a number from 1 to 1000, found {}", o.fps));
    int width = 0, height = 0;
    if (!o.window.empty() && !ParseSize(o.window, &width, &height))
        return Fail("--window wants a size like 1280x720, found \"" + o.window + "\"");
    if (!o.map.empty()) return DrawMap(o, width, height);
    if (!o.headless && !o.screenshot.empty()) return Fail("--screenshot needs --headless (in a window, use the console)");
    if (!o.record.empty() && o.headless) return Fail("--record keeps a play in the window; drop --headless");
    if (!o.replay.empty() && !o.headless) return Fail("--replay plays headless; add --headless");
    if (!o.replay.empty() && !o.script.empty()) return Fail("--replay plays on its own; drop --script");
    nw::InputRecording recording;
    if (!o.replay.empty()) {
        std::ifstream file(o.replay);
        if (!file) return Fail("cannot open the recording " + o.replay);
        std::string why;
        if (!nw::InputRecording::Read(file, o.replay, &recording, &why)) return Fail(why);
    }
    int autoplayLevel = 0;  // 0: the whole game
    if (!o.autoplay.empty()) {
        if (!o.headless) return Fail("--autoplay needs --headless");
        if (!o.script.empty()) return Fail("--autoplay plays on its own; drop --script (the console's autoplay command plays from a script)");
        if (o.autoplay != "all") {
            char extra = 0;
            if (std::sscanf(o.autoplay.c_str(), "%d%c", &autoplayLevel, &extra) != 1 || autoplayLevel < 1 ||
                autoplayLevel > nw::bot::Autoplay::kLevels)
                return Fail(fmt::format("--autoplay: expected all or a level from 1 to {}, found \"{}\"",
                                        nw::bot::Autoplay::kLevels, o.autoplay));
        }
    }
    if (!o.autoplayReport.empty()) {
        // Opened once now, so a report that cannot be written stops the run before it starts.
        std::ofstream report(o.autoplayReport, std::ios::app);
        if (!report) return Fail("cannot append to the autoplay report " + o.autoplayReport);
        nw::bot::SetAutoplayReport(o.autoplayReport);
    }
    std::string noDisplay;
    if (!o.headless && !nw::DisplayAvailable(&noDisplay))
        return Fail("cannot open a window: " + noDisplay + " (pass --headless to run without one)");
    if (o.headless) nw::Screen::SetResolution(width > 0 ? width : 1280, width > 0 ? height : 720);

    std::string error;
    if (!o.logFile.empty() && !nw::LogSink::OpenFile(o.logFile, &error)) return Fail(error);
    if (!o.analytics.empty() && !nw::LogSink::OpenAnalyticsFile(o.analytics, &error)) return Fail(error);

    std::ifstream scriptFile;
    if (!o.script.empty()) {
        // A directory opens as a stream that reads nothing: it would pass for an empty script.
        std::error_code ec;
        if (std::filesystem::is_directory(o.script, ec)) return Fail("the script " + o.script + " is a directory");
        scriptFile.open(o.script);
        if (!scriptFile) return Fail("cannot open the script " + o.script);
    }

    // Outlives the engine: components may still write preferences while the scenes are torn down,
    // and the engine flushes the store last.
    std::unique_ptr<nw::PreferenceStore> prefs;
    nw::Engine engine(nw::EngineOptions{.contentDir = o.content, .headless = o.headless, .virtualClock = o.headless || !o.record.empty(),
                                        .fps = o.fps, .seed = o.seed});
    // Someone typing at a terminal keeps the session after a mistake.
    const bool interactive = o.script.empty() && isatty(STDIN_FILENO);
    nw::Console console(engine, std::cout, std::cerr, nw::ConsoleOptions{.keepGoing = interactive});

    // After the console so that the store's own messages (a damaged file moved aside) are recorded.
    if (o.prefs && *o.prefs == ":memory:") {
        prefs = std::make_unique<nw::MemoryPreferenceStore>();
    } else {
        const std::filesystem::path file = o.prefs ? std::filesystem::path(*o.prefs) : nw::DefaultPrefsPath();
        prefs = std::make_unique<nw::SqlitePreferenceStore>(file);
    }
    engine.SetPrefs(prefs.get());
    StopOnSignal stopOnSignal(engine);
    // Simulated ad networks with test ads (settings from the content's ads.json).
    nw::ads::AdNetworks adNetworks(engine);
    std::unique_ptr<nw::AudioMixer> sound;
    if (!o.headless) sound = StartSound(engine);

    // Ad network settings from the command line, applied before the first scene asks for an ad.
    for (const std::string& setting : o.ads)
        if (int bad = console.RunLine("ads " + setting); bad != nw::kConsoleOk) return bad;

    if (o.difficulty) prefs->SetInt(RAZUDIZ::DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY, *o.difficulty);
    if (!o.autoplay.empty()) {
        // A single level opens straight in the gameplay scene; the whole game starts where a player does.
        int status = autoplayLevel > 0 ? nw::kConsoleOk : console.LoadScene(o.scene);
        if (status != nw::kConsoleOk) return status;
        // Standard output carries the bot's lines; the game's log still goes to --log-file, and
        // its errors to standard error.
        nw::LogSink::SetStdout(false);
        const int errors = nw::LogSink::AddListener([](const nw::LogSink::Line& line) {
            if (line.level == nw::LogLevel::Error) std::cerr << "error: " << line.text << '\n';
            else if (line.level == nw::LogLevel::Warning && line.text.starts_with("autoplay:"))
                std::cerr << "warning: " << line.text << '\n';
        });
        nw::bot::Autoplay autoplay(console, std::cout);
        struct Unlisten {
            int id;
            ~Unlisten() { nw::LogSink::RemoveListener(id); }
        } unlisten{errors};
        return autoplayLevel > 0 ? autoplay.PlayLevel(autoplayLevel) : autoplay.PlayAll();
    }
    int status = console.LoadScene(o.scene);
    if (status == nw::kConsoleOk && !o.headless) {
        // A script given with the window runs first, then the player takes over.
        if (!o.script.empty()) status = console.Run(scriptFile, o.script);
        return status == nw::kConsoleOk ? PlayInWindow(engine, o) : status;
    }
    if (status == nw::kConsoleOk && g_stopSignal.load() == 0) {
        if (!o.replay.empty()) {
            nw::ReplayInput(engine, recording);
            if (!o.status.empty() && !nw::WritePlayStatus(engine, o.status)) return Fail("cannot write " + o.status);
        } else if (!o.script.empty()) {
            status = console.Run(scriptFile, o.script);
        } else if (interactive) {
            status = nw::RunConsoleTerminal(console, ConsoleHistoryPath());
        } else {
            StoppableInput stdinBuffer;
            std::istream input(&stdinBuffer);
            input.tie(&std::cout);  // as std::cin: what was printed shows before the next wait
            status = console.Run(input, "<stdin>");
        }
    }
    if (status == nw::kConsoleOk && !o.screenshot.empty()) {
        if (!nw::gfx::TakeScreenshot(o.screenshot, &error)) return Fail("no screenshot: " + error);
    }
    return status;
}

}  // namespace
