// What drawing one frame of the first level costs on the software renderer (Mesa's llvmpipe
// through EGL, no display): the Gameplay scene at level 0, 1280x720, the HUD over it, from the
// corridor looking east. Goal: within 8 ms, so a 60 fps frame holds even without a GPU.
// Each iteration draws and waits for the picture (a one-pixel read back makes GL finish);
// all_threads_ms is the processor time the frame took over all of the renderer's threads.
//   build/bench/bench_render --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "engine/ads/AdNetworks.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/os/egl/Offscreen.h"
#include "engine/gfx/Renderer.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "nw/Rendering.h"
#include "nw/UI.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <sstream>

namespace {

void DrawGameplayFrame(benchmark::State& state, int quality, bool shadows) {
    std::string error;
    nw::gfx::Renderer* renderer = nw::gfx::SharedRenderer(&error);
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES context: " + error).c_str());
        return;
    }
    nw::Screen::SetResolution(1280, 720);
    nw::MemoryPreferenceStore prefs;
    nw::Engine engine{nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR}};
    engine.SetPrefs(&prefs);
    std::ostringstream out, err;
    nw::Console console(engine, out, err);
    nw::ads::AdNetworks ads(engine);
    std::istringstream script(
        "prefs set difficultyLevel int 2\n"
        "scene Gameplay\n"
        "frames 2\n"
        "press /HUD/LevelStartPanel/GoButton\n"
        "seconds 0.5\n"
        "call /_FPSPlayer FPSPlayer.Teleport [8, 1, 3]\n"
        "set /_FPSPlayer Transform.eulerAngles [0, 90, 0]\n"
        "frames 1\n");
    if (console.Run(script, "bench") != nw::kConsoleOk) {
        state.SkipWithError(("the level does not start: " + err.str()).c_str());
        return;
    }
    nw::QualitySettings::SetQualityLevel(quality);
    nw::QualitySettings::SetShadows(shadows);
    uint8_t pixel[4];
    // Processor time of every thread (the software renderer draws on many): what a frame costs
    // in work, whatever else the machine is busy with.
    auto cpuSeconds = [] {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec * 1e-9;
    };
    const double cpuStart = cpuSeconds();
    for (auto _ : state) {
        renderer->RenderFrame(1280, 720);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel[0]);
    }
    state.counters["all_threads_ms"] = (cpuSeconds() - cpuStart) * 1e3 / static_cast<double>(state.iterations());
    state.counters["meshes"] = renderer->stats().meshes;
    state.counters["lights"] = renderer->stats().lights;
    state.counters["ui_batches"] = renderer->stats().uiBatches;
}

void BM_GameplayFrame(benchmark::State& state) {
    DrawGameplayFrame(state, static_cast<int>(state.range(0)), state.range(1) != 0);
}
// The settings screen's quality levels: Medium (the default), Very High, and Very Low.
BENCHMARK(BM_GameplayFrame)->Args({2, 1})->Args({4, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
