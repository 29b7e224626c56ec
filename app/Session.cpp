#include "app/Session.h"

#include "engine/console/ConsoleTerminal.h"
#include "engine/core/CheckedFile.h"
#include "engine/core/LogSink.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PlayStatus.h"
#include "engine/os/egl/Offscreen.h"
#include "engine/os/sdl/Window.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "nw/Log.h"
#include "nw/UI.h"
#include "persistence/GMKeys.h"
#include "play/bot/Autoplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace nw::app {

namespace {

bool InMemory(const Options& o) { return o.prefs && *o.prefs == ":memory:"; }

fs::path PrefsFile(const Options& o) { return o.prefs ? fs::path(*o.prefs) : DefaultPrefsPath(); }

// The headless screen is set before the engine starts: its input and the layouts read it.
EngineOptions EngineOptionsFor(const Options& o) {
    if (o.headless) Screen::SetResolution(o.width > 0 ? o.width : 1280, o.width > 0 ? o.height : 720);
    return EngineOptions{.contentDir = o.content, .headless = o.headless, .virtualClock = o.headless || !o.record.empty(),
                         .fps = o.fps, .seed = o.seed};
}

// The window's sound. Without a sound device the game says so once and runs silent; the headless
// console never opens one.
std::unique_ptr<AudioMixer> StartSound(Engine& engine) {
    std::string error;
    std::unique_ptr<AudioMixer> mixer = AudioMixer::OpenDevice(&error);
    if (!mixer) {
        Log::Warning("no sound: {}; the game runs silent", error);
        return nullptr;
    }
    engine.AddService(mixer.get());
    return mixer;
}

// The typed console's history, beside the default preference store.
fs::path ConsoleHistoryPath() { return DefaultPrefsPath().parent_path() / "console_history"; }

// The autoplay's lines alone on standard output: the game's log still goes to --log-file, and its
// errors (and the bot's warnings) to standard error, for as long as this lives.
class AutoplayOutput {
public:
    AutoplayOutput() {
        LogSink::SetStdout(false);
        id_ = LogSink::AddListener([](const LogSink::Line& line) {
            if (line.level == LogLevel::Error) std::cerr << "error: " << line.text << '\n';
            else if (line.level == LogLevel::Warning && line.text.starts_with("autoplay:"))
                std::cerr << "warning: " << line.text << '\n';
        });
    }
    ~AutoplayOutput() { LogSink::RemoveListener(id_); }
    AutoplayOutput(const AutoplayOutput&) = delete;
    AutoplayOutput& operator=(const AutoplayOutput&) = delete;

private:
    int id_ = 0;
};

}  // namespace

int Fail(const std::string& message) {
    std::cerr << "nightward: " << message << '\n';
    return kConsoleBadInput;
}

// --- ScriptSource ------------------------------------------------------------------------------

ScriptSource::~ScriptSource() {
    stream_.reset();
    buffer_.reset();
    if (fd_ >= 0) ::close(fd_);
}

std::optional<int> ScriptSource::Open(const Options& o) {
    if (o.script.empty()) return std::nullopt;
    // A directory opens as a stream that reads nothing: it would pass for an empty script.
    std::error_code ec;
    if (fs::is_directory(o.script, ec)) return Fail("the script " + o.script + " is a directory");
    fd_ = ::open(o.script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return Fail("cannot open the script " + o.script);
    name_ = o.script;
    return std::nullopt;
}

std::istream& ScriptSource::Stream() {
    if (!stream_) {
        buffer_ = std::make_unique<os::StoppableInput>(fd_ >= 0 ? fd_ : STDIN_FILENO);
        stream_ = std::make_unique<std::istream>(buffer_.get());
        // As std::cin: what was printed shows before the next wait (a pipe's writer may be
        // waiting to see it).
        stream_->tie(&std::cout);
    }
    return *stream_;
}

void StopOnSignal::EndOfFrame() {
    if (os::StopSignal() != 0) engine_.RequestQuit();
}

// --- Session -----------------------------------------------------------------------------------

Session::Session(const Options& o, ScriptSource& script)
    : o_(o),
      script_(script),
      // Someone typing at a terminal keeps the session after a mistake.
      interactive_(o.script.empty() && isatty(STDIN_FILENO)),
      engine_(EngineOptionsFor(o)),
      console_(engine_, std::cout, std::cerr, ConsoleOptions{.keepGoing = interactive_}),
      stopOnSignal_(engine_),
      adNetworks_(engine_) {
    if (InMemory(o)) prefs_ = std::make_unique<MemoryPreferenceStore>();
    else prefs_ = std::make_unique<SqlitePreferenceStore>(PrefsFile(o));
    engine_.SetPrefs(prefs_.get());
    if (!o.headless) sound_ = StartSound(engine_);
}

int Session::Run() {
    int status = ApplyStartSettings();
    if (status != kConsoleOk) return status;
    if (o_.autoplay) return RunAutoplay();
    status = console_.LoadScene(o_.scene);
    if (status != kConsoleOk) return status;
    if (!o_.headless) return RunInWindow();
    return TakeScreenshot(RunConsole());
}

// Ad network settings from the command line, applied before the first scene asks for an ad, and
// the difficulty stored before the start scene reads it.
int Session::ApplyStartSettings() {
    for (const std::string& setting : o_.ads)
        if (int bad = console_.RunLine("ads " + setting); bad != kConsoleOk) return bad;
    if (o_.difficulty) prefs_->SetInt(RAZUDIZ::DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY, *o_.difficulty);
    return kConsoleOk;
}

int Session::RunAutoplay() {
    // A single level opens straight in the gameplay scene; the whole game starts where a player does.
    if (o_.autoplayLevel == 0)
        if (int status = console_.LoadScene(o_.scene); status != kConsoleOk) return status;
    AutoplayOutput output;
    bot::Autoplay autoplay(console_, std::cout, {}, o_.autoplayReport);
    const int status = o_.autoplayLevel > 0 ? autoplay.PlayLevel(o_.autoplayLevel) : autoplay.PlayAll();
    return autoplay.reportWritten() ? status : kConsoleBadInput;
}

// A script given with the window runs first, then the player takes over until the window closes.
int Session::RunInWindow() {
    if (script_.FromFile())
        if (int status = console_.Run(script_.Stream(), script_.name()); status != kConsoleOk) return status;
    WindowOptions w;
    if (o_.width > 0) w.width = o_.width, w.height = o_.height;
    w.fullscreen = o_.fullscreen;
    w.record = o_.record;
    w.status = o_.status;
    std::string error;
    if (RunWindow(engine_, w, &error) != 0) return Fail(error + " (pass --headless to play without a window)");
    return kConsoleOk;
}

int Session::RunConsole() {
    if (os::StopSignal() != 0) return kConsoleOk;
    if (!o_.replay.empty()) return RunReplay();
    if (!script_.FromFile() && interactive_) return RunConsoleTerminal(console_, ConsoleHistoryPath());
    return console_.Run(script_.Stream(), script_.name());
}

// A play recorded in the window, frame for frame on the fixed clock, then its status line.
int Session::RunReplay() {
    InputRecording recording;
    std::ifstream file(o_.replay);
    if (!file) return Fail("cannot open the recording " + o_.replay);
    std::string why;
    if (!InputRecording::Read(file, o_.replay, &recording, &why)) return Fail(why);
    ReplayInput(engine_, recording);
    if (!o_.status.empty() && !WritePlayStatus(engine_, o_.status)) return Fail("cannot write " + o_.status);
    return kConsoleOk;
}

// After a console run that went well: the picture of its last frame.
int Session::TakeScreenshot(int status) {
    if (status != kConsoleOk || o_.screenshot.empty()) return status;
    std::string error;
    if (!gfx::TakeScreenshot(o_.screenshot, &error)) return Fail("no screenshot: " + error);
    return status;
}

int CloseLogFiles(int status) {
    std::string error;
    if (LogSink::CloseFiles(&error)) return status;
    Fail(error);
    return status == kConsoleOk ? kConsoleBadInput : status;
}

// --- before the start ------------------------------------------------------------------------

std::optional<int> CheckBeforeStart(const Options& o) {
    if (!o.autoplayReport.empty()) {
        // Opened once now, so a report that cannot be written stops the run before it starts.
        std::string error;
        if (!AppendFileChecked(o.autoplayReport, {}, &error)) return Fail(error);
    }
    std::string noDisplay;
    if (!o.headless && !DisplayAvailable(&noDisplay))
        return Fail("cannot open a window: " + noDisplay + " (pass --headless to run without one)");
    if (o.prefs && !InMemory(o)) {
        // A pipe or device would block the store's first read, or take its writes nowhere.
        std::error_code ec;
        const fs::file_status st = fs::status(*o.prefs, ec);
        if (fs::exists(st) && !fs::is_regular_file(st))
            return Fail("--prefs: " + *o.prefs + " is not a regular file");
    }
    std::string error;
    if (!o.logFile.empty() && !LogSink::OpenFile(o.logFile, &error)) return Fail(error);
    if (!o.analytics.empty() && !LogSink::OpenAnalyticsFile(o.analytics, &error)) return Fail(error);
    return std::nullopt;
}

}  // namespace nw::app
