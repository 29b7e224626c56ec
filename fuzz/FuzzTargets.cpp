/*
 * Turns arbitrary bytes into one run of the engine: as a content file, a console script, a saved
 * game or a recorded play. Each entry point first rejects or skips input that does not decode or
 * would take too long, then builds its own engine if it needs one, so that no game state passes
 * from one input to the next. Status 0 covers clean and skipped runs, and 2 marks input that
 * cannot be read. The saved game target needs no engine and aborts when a round trip loses data.
 */
#include "fuzz/FuzzTargets.h"

#include "engine/ads/AdNetworks.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/input/InputRecording.h"
#include "engine/kits/fps/SavedGame.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/ContentLibrary.h"
#include "nw/UI.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#ifndef NIGHTWARD_CONTENT_DIR
#define NIGHTWARD_CONTENT_DIR "content"
#endif

namespace nw::fuzz {

namespace fs = std::filesystem;

namespace {

// A private copy of the shipped content with one more scene, "Fuzz", whose file each input
// replaces; removed when the process ends.
class FuzzContent {
public:
    FuzzContent() {
        std::string pattern = (fs::temp_directory_path() / "nw-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the pattern holds the real
        // directory name afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        fs::copy(NIGHTWARD_CONTENT_DIR, dir_, fs::copy_options::recursive);
        std::ifstream in(dir_ / "scenes.json");
        nlohmann::json list = nlohmann::json::parse(in);
        // The scene must be in the list before an engine reads it, because SceneFile finds it by
        // name.
        list["scenes"].push_back({{"name", "Fuzz"}, {"file", std::string(kFile)}});
        std::ofstream(dir_ / "scenes.json", std::ios::trunc) << list.dump(1);
    }
    ~FuzzContent() {
        // With an error code, a failed removal is ignored instead of throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const uint8_t* data, size_t size) const {
        // Truncating drops the tail of a longer earlier input, and the stream closes on return, so
        // the whole file is written before it is loaded.
        std::ofstream out(dir_ / kFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const fs::path& dir() const { return dir_; }
    static constexpr std::string_view kFile = "scenes/Fuzz.json";

private:
    fs::path dir_;
};

void Quiet() {
    static const bool once = [] {
        LogSink::SetStdout(false);
        return true;
    }();
    (void)once;
}

// Frames a script asks for through frames and seconds lines, at 60 frames a second.
long long FramesAsked(std::string_view text) {
    long long total = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command, count;
        words >> command >> count;
        if (command != "frames" && command != "seconds") continue;
        char* end = nullptr;
        double n = std::strtod(count.c_str(), &end);
        if (end == count.c_str() || !std::isfinite(n) || n < 0) continue;  // the console refuses it
        // The extra frame keeps the estimate from falling short of a rounded duration: 2 seconds
        // count as 121 frames.
        double frames = command == "seconds" ? n * 60 + 1 : n;
        // Tested while still a double, since converting a huge value to long long would be
        // undefined. One past the limit is enough for the caller to skip the script.
        if (frames > static_cast<double>(kMaxScriptFrames)) return kMaxScriptFrames + 1;
        total += static_cast<long long>(frames);
        // Stopping here also keeps the sum from overflowing on a script with very many lines.
        if (total > kMaxScriptFrames) return total;
    }
    return total;
}

}  // namespace

int SceneFile(const uint8_t* data, size_t size) {
    Quiet();
    // The content is copied once per process, and later inputs overwrite only the one scene file.
    static FuzzContent content;
    content.Write(data, size);

    // Declared before the engine that is given its address, so it is destroyed after it.
    MemoryPreferenceStore prefs;
    Engine engine(EngineOptions{.contentDir = content.dir()});
    engine.SetPrefs(&prefs);
    ads::AdNetworks adNetworks(engine);
    LoadError error;
    if (!engine.content().LoadSceneList(&error)) return 2;
    const int index = engine.content().IndexOf("Fuzz");
    std::string message;
    if (engine.LoadSceneNow(index, &message)) {
        engine.Step(3);
        return 0;
    }
    // Not a scene: perhaps an asset or a template.
    return engine.content().GetAsset(std::string(FuzzContent::kFile), &error) ? 0 : 2;
}

// A headless game on the fixed clock with a store of its own, as the console runs one.
struct HeadlessGame {
    // Member order matters: the console and the ad networks are built on the engine, so they come
    // after it and are destroyed before it. The store comes first and outlives them all.
    MemoryPreferenceStore prefs;
    Engine engine{EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR, .headless = true, .virtualClock = true}};
    std::ostringstream out, err;
    Console console{engine, out, err};
    ads::AdNetworks adNetworks{engine};
    HeadlessGame() { engine.SetPrefs(&prefs); }
};

int ConsoleScript(const uint8_t* data, size_t size) {
    Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (FramesAsked(text) > kMaxScriptFrames) return 0;

    HeadlessGame game;
    if (int status = game.console.LoadScene(""); status != kConsoleOk) return status;
    std::istringstream script(text);
    return game.console.Run(script, "fuzz.nwc");
}

int SavedGame(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fps::SavedGame game;
    std::string error;
    if (!fps::DecodeSavedGame(text, game, &error)) return 2;
    fps::SavedGame again;
    // The record counts must match before the loop below may index both lists with the same i.
    if (!fps::DecodeSavedGame(fps::EncodeSavedGame(game), again, &error) || again.records.size() != game.records.size() ||
        again.items != game.items || again.hasPlayer != game.hasPlayer)
        std::abort();  // what was read must write back readable
    for (size_t i = 0; i < game.records.size(); ++i)
        if (again.records[i].name != game.records[i].name || again.records[i].intValue != game.records[i].intValue ||
            again.records[i].boolValue != game.records[i].boolValue || again.records[i].text != game.records[i].text)
            std::abort();
    return 0;
}

int RecordedPlay(const uint8_t* data, size_t size) {
    Quiet();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    InputRecording recording;
    std::string why;
    if (!InputRecording::Read(in, "fuzz.rec", &recording, &why)) return 2;
    // The length is checked before a game is built, so a skipped recording costs only its parsing.
    if (recording.end > kMaxReplayFrames) return 0;

    // As `--replay` runs one: the headless screen the window had, the fixed clock.
    Screen::SetResolution(1280, 720);
    HeadlessGame game;
    if (int status = game.console.LoadScene("Gameplay"); status != kConsoleOk) return status;
    ReplayInput(game.engine, recording);
    return 0;
}

}  // namespace nw::fuzz
