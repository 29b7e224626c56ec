// Scene load time for a level-sized scene: 5,000 objects in a hierarchy, each with a position and
// one or two small components holding a few fields and a reference. Measured whole (check and
// build, as a direct load does), the check pass alone on a fresh library, and the build alone.
// The content folder is written under $TMPDIR (or /tmp) at start and removed at exit.
// Also the main-thread cost of the shipped Gameplay scene's arrival through the loading screen.
#include "engine/core/Engine.h"
#include "nw/Component.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"
#include "nw/SceneObject.h"
#include "scenes/RirodSceneManager.h"
#include "bench/ShippedLevel.h"
#include "engine/reflect/Codecs.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

class BenchMover : public nw::Component {
    NW_COMPONENT(BenchMover, nw::Component)
public:
    float speed = 1;
    int waypoints = 0;
    std::string label;
    nw::Ref<nw::SceneObject> target;
    static void Bind(nw::ClassBuilder<BenchMover>& b) {
        b.Field("speed", &BenchMover::speed)
            .Field("waypoints", &BenchMover::waypoints)
            .Field("label", &BenchMover::label)
            .Field("target", &BenchMover::target);
    }
};
NW_REGISTER(BenchMover)

class BenchLamp : public nw::Component {
    NW_COMPONENT(BenchLamp, nw::Component)
public:
    nw::Vector3 offset{};
    bool lit = false;
    nw::Ref<BenchMover> partner;
    static void Bind(nw::ClassBuilder<BenchLamp>& b) {
        b.Field("offset", &BenchLamp::offset).Field("lit", &BenchLamp::lit).Field("partner", &BenchLamp::partner);
    }
};
NW_REGISTER(BenchLamp)

namespace {

constexpr int kObjects = 5000;
constexpr const char* kSceneFile = "scenes/Big.json";

std::string IdOf(int i) { return "o" + std::to_string(i); }

// Object i hangs under object (i - 1) / 4: a four-way tree about seven levels deep.
nw::Json MakeObject(int i) {
    nw::Json mover = {{"class", "BenchMover"},
                      {"fields",
                       {{"speed", 1.5 + i % 7},
                        {"waypoints", i % 5},
                        {"label", "patrol-" + std::to_string(i % 13)},
                        {"target", i == 0 ? nw::Json(nullptr) : nw::Json{{"ref", IdOf((i - 1) / 4)}}}}}};
    nw::Json components = nw::Json::array({mover});
    if (i % 2 == 1)
        components.push_back({{"class", "BenchLamp"},
                              {"fields",
                               {{"offset", {0, 1.25, 0.5}},
                                {"lit", i % 3 == 0},
                                {"partner", {{"ref", IdOf(i / 2)}}}}}});
    nw::Json o = {{"id", IdOf(i)},
                  {"name", "Node" + std::to_string(i)},
                  {"position", {i % 50, (i / 50) % 4, i / 200}},
                  {"components", components}};
    nw::Json children = nw::Json::array();
    for (int c = 4 * i + 1; c <= 4 * i + 4 && c < kObjects; ++c) children.push_back(MakeObject(c));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (fs::temp_directory_path() / "nw-bench-load-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        fs::create_directories(dir_ / "scenes");
        Write("scenes.json", {{"start", "Big"}, {"scenes", {{{"name", "Big"}, {"file", kSceneFile}}}}});
        Write(kSceneFile, {{"objects", nw::Json::array({MakeObject(0)})}});
    }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    void Write(const std::string& file, const nw::Json& j) {
        std::ofstream out(dir_ / file, std::ios::binary);
        out << j.dump();
    }
    fs::path dir_;
};

const ContentFolder& Content() {
    static ContentFolder folder;
    return folder;
}

// A fresh engine with the scene list read, as at start-up.
void FreshEngine(std::optional<nw::Engine>& engine, benchmark::State& state) {
    engine.reset();  // the old one first: engines nest as the current one
    engine.emplace(nw::EngineOptions{.contentDir = Content().dir()});
    nw::LoadError e;
    if (!engine->content().LoadSceneList(&e)) state.SkipWithError(e.ToString().c_str());
}

void CheckLoaded(benchmark::State& state, nw::Engine& engine) {
    if (engine.ActiveScene().objectCount() != kObjects) state.SkipWithError("the scene did not load whole");
}

// A direct load as the game does it: check, then build and activate.
void BM_LoadSceneNow(benchmark::State& state) {
    std::optional<nw::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        FreshEngine(engine, state);
        state.ResumeTiming();
        std::string error;
        if (!engine->LoadSceneNow(0, &error)) state.SkipWithError(error.c_str());
    }
    CheckLoaded(state, *engine);
    engine.reset();  // after the timed loop: tearing the scene down is not part of the load
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadSceneNow)->Unit(benchmark::kMillisecond);

// The check pass alone (read, parse, validate), as a background load runs it.
void BM_CheckScene(benchmark::State& state) {
    std::optional<nw::ContentLibrary> library;
    for (auto _ : state) {
        state.PauseTiming();
        library.reset();  // the parsed document's teardown is not part of the check
        library.emplace(Content().dir());
        state.ResumeTiming();
        nw::LoadError e;
        if (!library->Check(kSceneFile, &e)) state.SkipWithError(e.ToString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CheckScene)->Unit(benchmark::kMillisecond);

// The build pass alone: the file was checked beforehand, as after a background load.
void BM_BuildScene(benchmark::State& state) {
    std::optional<nw::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        FreshEngine(engine, state);
        nw::LoadError e;
        if (!engine->content().Check(kSceneFile, &e)) state.SkipWithError(e.ToString().c_str());
        state.ResumeTiming();
        std::string error;
        if (!engine->LoadSceneNow(0, &error)) state.SkipWithError(error.c_str());
    }
    CheckLoaded(state, *engine);
    engine.reset();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

// The menu asks the scene manager for the first level (Baby, level 0) as a level button does; the
// loading screen loads Gameplay in the background and lets it in once its bar is nearly full.
// Timed: the frame that activates the scene and the one after it (its first frame step, where the
// clown and the agents first ask for the nav mesh), both on the main thread.
void BM_GameplayArrival_ThroughLoadingScreen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double activation = 0, first = 0;
    for (auto _ : state) {
        nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
        nw::Prefs().DeleteAll();
        nw::LoadError e;
        std::string error;
        if (!engine.content().LoadSceneList(&e)) error = e.ToString();
        else engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("MainMenu"), &error);
        auto* manager = error.empty() ? RirodSceneManager::Instance() : nullptr;
        if (!manager) {
            state.SkipWithError(error.empty() ? "no scene manager in the menu" : error.c_str());
            return;
        }
        engine.Step(2);
        // A player looks at the menu for a while: work the menu's load left to workers is over.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        manager->isFakeLoading = false;
        manager->sceneToLoad = nw::SceneManagement::GetBuildIndexByName("Gameplay");
        manager->ShowLoadingScreen(true);
        double frame = 0;
        for (int i = 0; i < 600 && engine.ActiveScene().name() != "Gameplay"; ++i) {
            const auto t0 = Clock::now();
            engine.Step();
            frame = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        if (engine.ActiveScene().name() != "Gameplay") {
            state.SkipWithError("Gameplay never arrived");
            return;
        }
        const auto t0 = Clock::now();
        engine.Step();
        const double next = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(frame + next);
        activation += frame;
        first += next;
    }
    const double n = double(state.iterations());
    state.counters["activation_ms"] = 1e3 * activation / n;
    state.counters["first_frame_ms"] = 1e3 * first / n;
}
BENCHMARK(BM_GameplayArrival_ThroughLoadingScreen)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The process's CPU time so far, every thread (the load's workers too).
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A level button pressed in the menu (level 1 or the largest, 40): from the press to the first
// frame of the level, wall time of the main thread's frames and the CPU time of every thread.
// The level catalogue is set as the level button sets it. With the virtual clock (as headless
// runs go) a frame waits for the load's workers so every run repeats exactly; with the real clock
// (as a player's) the frames go on while they work, and the longest frame shows whether one of
// them waited.
void LevelButtonToArrival(benchmark::State& state, bool virtualClock) {
    using Clock = std::chrono::steady_clock;
    double cpu = 0, longest = 0;
    for (auto _ : state) {
        nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR, .virtualClock = virtualClock});
        nw::Prefs().DeleteAll();
        nw::LoadError e;
        std::string error;
        if (!engine.content().LoadSceneList(&e)) error = e.ToString();
        else engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("MainMenu"), &error);
        auto* manager = error.empty() ? RirodSceneManager::Instance() : nullptr;
        auto* levels = dynamic_cast<RAZUDIZ::LevelManagement::LevelsData*>(engine.content().GetAsset("data/levels.json", &e));
        if (!manager || !levels) {
            state.SkipWithError(error.empty() ? "no scene manager or catalogue in the menu" : error.c_str());
            return;
        }
        engine.Step(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        levels->SetCurrentLevelIndex(static_cast<int>(state.range(0)) - 1);
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        manager->isFakeLoading = false;
        manager->sceneToLoad = nw::SceneManagement::GetBuildIndexByName("Gameplay");
        manager->ShowLoadingScreen(true);
        double worst = 0;
        auto step = [&] {
            const auto f0 = Clock::now();
            engine.Step();
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - f0).count());
        };
        while (engine.ActiveScene().name() != "Gameplay" && Clock::now() - t0 < std::chrono::seconds(5)) step();
        step();
        const auto t1 = Clock::now();
        cpu += ProcessCpuSeconds() - cpu0;
        longest = std::max(longest, worst);
        if (engine.ActiveScene().name() != "Gameplay") {
            state.SkipWithError("Gameplay never arrived");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["cpu_ms"] = 1e3 * cpu / double(state.iterations());
    state.counters["longest_frame_ms"] = 1e3 * longest;
}

void BM_LevelButtonToArrival(benchmark::State& state) { LevelButtonToArrival(state, true); }
BENCHMARK(BM_LevelButtonToArrival)->Arg(nw::bench::kFirstLevel)->Arg(nw::bench::kLargestLevel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LevelButtonToArrival_RealClock(benchmark::State& state) { LevelButtonToArrival(state, false); }
BENCHMARK(BM_LevelButtonToArrival_RealClock)->Arg(nw::bench::kFirstLevel)->Arg(nw::bench::kLargestLevel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The floor under it: parsing the gameplay scene and the level's file, and building the level's nav
// mesh once.
void BM_LevelLoadFloor(benchmark::State& state) {
    nw::bench::ShippedLevel level;
    if (!level.Load(state, static_cast<int>(state.range(0)), 0, 1)) return;
    auto* surface = nw::Objects::FindObjectOfType<nw::NavMeshSurface>();
    if (!surface) {
        state.SkipWithError("no nav surface");
        return;
    }
    const nw::NavGeometry geometry = surface->WorldGeometry();
    const nw::NavMeshBuildSettings settings = surface->BuildSettings();
    char file[32];
    std::snprintf(file, sizeof file, "levels/level%02d.json", static_cast<int>(state.range(0)));
    const std::filesystem::path root = NIGHTWARD_CONTENT_DIR;
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string scene = read(root / "scenes/Gameplay.json"), levelText = read(root / file);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nw::Json::parse(scene));
        benchmark::DoNotOptimize(nw::Json::parse(levelText));
        auto mesh = nw::BuildNavMesh(geometry, settings, nullptr);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_LevelLoadFloor)->Arg(nw::bench::kFirstLevel)->Arg(nw::bench::kLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
