/*
 * Carries out the map command from request to PNG file. RunMapCommand checks the picture's path
 * and size, has ReadMap open the level in a headless engine and copy what the map needs, then
 * draws and writes the result after that engine is gone. Failures travel back as a text in `error`
 * and are printed in one place, while a lacking font, mesh or run only costs a warning and part of
 * the drawing.
 */
#include "play/map/MapCommand.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/gfx/Font.h"
#include "play/record/RunReport.h"
#include "play/map/MapDrawing.h"
#include "engine/nav/NavigationService.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "levels/Level.h"
#include "levels/LevelsData.h"
#include "persistence/GMKeys.h"
#include "nw/Asset.h"
#include "nw/Class.h"
#include "nw/Log.h"
#include "nw/Objects.h"

#include <fmt/format.h>

#include <iostream>
#include <ostream>
#include <system_error>

namespace nw::map {
namespace {

constexpr const char* kCatalogue = "data/levels.json";
constexpr const char* kGameplayScene = "Gameplay";
// Every object of the level exists from Ghost up; the map shows them all.
constexpr int kMapDifficulty = 4;

using RAZUDIZ::LevelManagement::LevelsData;

// Returns null with `error` set both when the asset does not load and when it is of another type,
// so callers need to test only the pointer.
LevelsData* OpenCatalogue(Engine& engine, std::string* error) {
    LoadError e;
    Asset* asset = engine.content().GetAsset(kCatalogue, &e);
    if (!asset) {
        *error = "cannot read the level catalogue: " + e.ToString();
        return nullptr;
    }
    auto* catalogue = dynamic_cast<LevelsData*>(asset);
    if (!catalogue) *error = fmt::format("{} is not a level catalogue", kCatalogue);
    return catalogue;
}

// The level's own chatter (its start event, analytics) is not the map's business; what went wrong
// still shows, on standard error.
class QuietLog {
public:
    QuietLog() {
        // Ordinary output is switched off for the life of this object, and the listener passes on
        // only what is not Info.
        LogSink::SetStdout(false);
        listener_ = LogSink::AddListener([](const LogSink::Line& line) {
            if (line.level != LogLevel::Info)
                std::cerr << (line.level == LogLevel::Error ? "error: " : "warning: ") << line.text << '\n';
        });
    }
    ~QuietLog() {
        LogSink::RemoveListener(listener_);
        // Standard output is on afterwards, whatever its state was before.
        LogSink::SetStdout(true);
    }
    // A copy would remove the same listener a second time when destroyed.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int listener_ = 0;
};

// Larger than any page shows, and a gigabyte of pixels at the window's own limit.
constexpr int kMaxSide = 8192;

// Runs before the engine starts, so a bad path is reported without loading a level first.
bool CheckPicture(const MapRequest& request, std::string* error) {
    // Only the upper limit is tested: 8192 passes and 8193 fails. Zero passes too, since it asks
    // the drawing to choose the size.
    if (request.width > kMaxSide || request.height > kMaxSide) {
        *error = fmt::format("--window: a map is at most {0}x{0} pixels, found {1}x{2}", kMaxSide, request.width, request.height);
        return false;
    }
    const std::filesystem::path& picture = request.picture;
    // With an error code is_directory reports trouble as false and does not throw.
    std::error_code ec;
    if (picture.empty()) {
        *error = "--map needs a picture file to write";
        return false;
    }
    if (std::filesystem::is_directory(picture, ec)) {
        *error = "cannot write the map " + picture.string() + ": it is a directory";
        return false;
    }
    // A bare name such as "map.png" has no parent path, so the current folder is checked.
    const std::filesystem::path folder = picture.has_parent_path() ? picture.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec)) {
        *error = "cannot write the map " + picture.string() + ": no folder " + folder.string();
        return false;
    }
    return true;
}

}  // namespace

bool ReadMap(const MapRequest& request, LevelMap* map, std::string* error) {
    std::optional<std::vector<Vector2>> path;
    // The report is read before the engine is built, so an unreadable one fails early. A report
    // without a run of this level succeeds and leaves `path` empty.
    if (request.report && !record::ReadLastRunPath(*request.report, request.level, &path, error)) return false;

    // The store outlives the engine: the level manager saves progress as the scene is torn down.
    MemoryPreferenceStore prefs(PrefMap{{std::string(RAZUDIZ::DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY), PrefValue::Int(kMapDifficulty)}});
    // Declared before the engine and so destroyed after it, which keeps the messages of the
    // teardown quiet as well.
    QuietLog quiet;
    Engine engine(EngineOptions{.contentDir = request.content, .headless = true, .virtualClock = true});
    // The preferences must be in place before the scene loads, because they carry the difficulty
    // the level opens with.
    engine.SetPrefs(&prefs);
    LoadError listError;
    if (!engine.content().LoadSceneList(&listError)) {
        *error = "cannot read the scene list: " + listError.ToString();
        return false;
    }
    LevelsData* catalogue = OpenCatalogue(engine, error);
    if (!catalogue) return false;
    const int count = static_cast<int>(catalogue->Levels().size());
    // Levels count from 1 and the catalogue from 0. With 30 levels, 1 to 30 pass and become
    // indices 0 to 29; an empty catalogue refuses every number.
    if (request.level < 1 || request.level > count) {
        *error = fmt::format("--map: expected a level from 1 to {}, found {}", count, request.level);
        return false;
    }
    // As the level-selection screen does: the catalogue's current level, then the gameplay scene.
    catalogue->SetCurrentLevelIndex(request.level - 1);
    const int scene = engine.content().IndexOf(kGameplayScene);
    std::string loadError;
    // A negative index means the scene is not listed; the test comes first so that it is not
    // passed on to the load.
    if (scene < 0 || !engine.LoadSceneNow(scene, &loadError)) {
        *error = scene < 0 ? fmt::format("the scene list has no scene \"{}\"", kGameplayScene)
                           : fmt::format("scene \"{}\" does not load: {}", kGameplayScene, loadError);
        return false;
    }
    Level* level = Objects::FindObjectOfType<Level>(true);
    if (!level) {
        *error = fmt::format("level {} did not open: no object with a Level in the gameplay scene", request.level);
        return false;
    }
    nav::NavigationService* nav = nav::NavigationService::Current();
    // Both the service and its mesh may be absent. The map is then read without a walkable area,
    // and the build error is logged if there is one.
    const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
    if (!mesh && nav && !nav->lastBuildError().empty())
        Log::Warning("level {}: no walkable mesh to draw: {}", request.level, nav->lastBuildError());
    *map = ReadLevelMap(level->GetSceneObject(), mesh);
    // The number, name and path are filled in after ReadLevelMap, whose result replaces the whole
    // map and would wipe them.
    map->level = request.level;
    map->name = catalogue->Levels()[static_cast<size_t>(request.level - 1)].LevelName();
    if (path) map->path = std::move(*path);
    else if (request.report) Log::Warning("{} holds no run of level {}: no path drawn", request.report->string(), request.level);
    return true;
}

int RunMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err) {
    std::string error;
    LevelMap map;
    if (!CheckPicture(request, &error) || !ReadMap(request, &map, &error)) {
        err << "nightward: " << error << '\n';
        return kConsoleBadInput;
    }
    std::string fontError;
    std::unique_ptr<gfx::Font> font = gfx::Font::LoadDefault(&fontError);
    // ReadMap has returned by now and its QuietLog is gone, so this warning takes the normal log
    // route. Drawing goes on with a null font.
    if (!font) Log::Warning("{}: the map has no numbers or legend", fontError);
    MapPicture picture = DrawLevelMap(map, request.width, request.height, font.get());
    if (!gfx::WritePng(request.picture, picture.pixels, &error)) {
        err << "nightward: " << error << '\n';
        return kConsoleBadInput;
    }
    // The size is taken from the finished picture because the request may hold zeros.
    out << fmt::format("map of level {} ({}x{}) written to {}\n", request.level, picture.pixels.width,
                       picture.pixels.height, request.picture.string());
    return kConsoleOk;
}

}  // namespace nw::map
