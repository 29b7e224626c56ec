#pragma once
// One run of the executable after its command line: the preference store, the engine, the
// console, the ads and the sound, held as members in the order they must live. The store
// outlives the engine (components still write while the scenes are torn down, and the engine
// flushes it last); the console is made before the store so the store's own messages (a damaged
// file moved aside) are recorded.
#include "app/Options.h"
#include "engine/ads/AdNetworks.h"
#include "engine/audio/AudioMixer.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/os/posix/StopSignals.h"
#include "nw/PreferenceStore.h"

#include <iosfwd>
#include <memory>
#include <optional>

namespace nw::app {

// Where the console reads its lines: the --script file, or standard input (a terminal, a pipe).
// Opened before the engine starts, so a script that cannot be read ends the run first.
class ScriptSource {
public:
    ~ScriptSource();
    // The status to end with when the script cannot be opened.
    std::optional<int> Open(const Options& o);
    bool FromFile() const { return fd_ >= 0; }
    std::istream& Stream();
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_ = "<stdin>";
    std::unique_ptr<os::StoppableInput> buffer_;
    std::unique_ptr<std::istream> stream_;
};

// Ends the run at the end of the frame in which a stop signal came.
class StopOnSignal final : public FrameService {
public:
    explicit StopOnSignal(Engine& engine) : engine_(engine) { engine.AddService(this); }
    void EndOfFrame() override;

private:
    Engine& engine_;
};

class Session {
public:
    Session(const Options& o, ScriptSource& script);
    // Start-up settings, then the bot, the window or the console; then the screenshot.
    int Run();

private:
    int ApplyStartSettings();
    int RunAutoplay();
    int RunInWindow();
    int RunConsole();
    int RunReplay();
    int TakeScreenshot(int status);

    const Options& o_;
    ScriptSource& script_;
    const bool interactive_;
    std::unique_ptr<PreferenceStore> prefs_;
    Engine engine_;
    Console console_;
    StopOnSignal stopOnSignal_;
    ads::AdNetworks adNetworks_;  // simulated networks with test ads (settings from ads.json)
    std::unique_ptr<AudioMixer> sound_;
};

// What needs no engine, checked before one starts: a display for the window, the files the run
// will write. The status to end with when the run cannot start.
std::optional<int> CheckBeforeStart(const Options& o);

// Once the run is over: the log and analytics files must have taken every line; a file that did
// not is said once and the run fails (status 2) if nothing else failed first.
int CloseLogFiles(int status);

int Fail(const std::string& message);

}  // namespace nw::app
