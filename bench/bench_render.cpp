// What drawing one frame costs on the software renderer (Mesa's llvmpipe through EGL, no
// display), at each quality level, on the first level and the largest, beside the anchor: the
// simplest GL ES program drawing the same triangles, shadow casters and canvases
// (bench/RenderAnchor.h). Goal: ours within 1.5x the anchor at every level.
// Each iteration draws our frame and the anchor's, each waited for (a one-pixel read back makes
// GL finish): ours_ms and anchor_ms are their wall times, ratio ours over anchor. After the
// timed frames, a few more are drawn with a clock per pass: the <stage>_ms counters say where
// our frame's time goes. all_threads_ms is the processor time of our frames over every thread.
//   LP_NUM_THREADS=4 build-release/bench/bench_render --benchmark_repetitions=5 \
//       --benchmark_report_aggregates_only=true
#include "bench/RenderAnchor.h"
#include "engine/ads/AdNetworks.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Renderer.h"
#include "engine/os/egl/Offscreen.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "nw/Rendering.h"
#include "nw/UI.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sstream>

namespace {

constexpr int kW = 1280, kH = 720;

// The first level from the corridor looking east; the largest from where it starts.
const char* LevelScript(int level) {
    if (level == 1)
        return "prefs set difficultyLevel int 2\n"
               "scene Gameplay\n"
               "frames 2\n"
               "press /HUD/LevelStartPanel/GoButton\n"
               "seconds 0.5\n"
               "call /_FPSPlayer FPSPlayer.Teleport [8, 1, 3]\n"
               "set /_FPSPlayer Transform.eulerAngles [0, 90, 0]\n"
               "frames 1\n";
    return "prefs set difficultyLevel int 2\n"
           "prefs set bOOlleVEl39UNLOCkedbOOl int 1\n"
           "call asset:data/levels.json LevelsData.SetCurrentLevelIndex 39\n"
           "scene Gameplay\n"
           "frames 2\n"
           "press /HUD/LevelStartPanel/GoButton\n"
           "seconds 0.5\n"
           "frames 1\n";
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_Frame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0)), quality = static_cast<int>(state.range(1));
    std::string error;
    nw::gfx::Renderer* renderer = nw::gfx::SharedRenderer(&error);
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES context: " + error).c_str());
        return;
    }
    nw::Screen::SetResolution(kW, kH);
    nw::MemoryPreferenceStore prefs;
    nw::Engine engine{nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR}};
    engine.SetPrefs(&prefs);
    std::ostringstream out, err;
    nw::Console console(engine, out, err);
    nw::ads::AdNetworks ads(engine);
    std::istringstream script(LevelScript(level));
    if (console.Run(script, "bench") != nw::kConsoleOk) {
        state.SkipWithError(("the level does not start: " + err.str()).c_str());
        return;
    }
    nw::QualitySettings::SetQualityLevel(quality);
    nw::QualitySettings::SetShadows(true);
    uint8_t pixel[4];
    auto finish = [&pixel] {
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel[0]);
    };
    for (int i = 0; i < 3; ++i) renderer->RenderFrame(kW, kH);  // images and programs made
    nw::gfx::DrawnContent content;
    renderer->CaptureNextFrame(&content);
    renderer->RenderFrame(kW, kH);
    nw::bench::RenderAnchor anchor(content);
    anchor.Draw();
    finish();

    auto cpuSeconds = [] {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec * 1e-9;
    };
    double oursMs = 0, anchorMs = 0, cpu = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        renderer->RenderFrame(kW, kH);
        finish();
        const auto t1 = std::chrono::steady_clock::now();
        cpu += cpuSeconds() - c0;
        anchor.Draw();
        const auto t2 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0), anchorMs += Milliseconds(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / n;
    state.counters["anchor_ms"] = anchorMs / n;
    state.counters["ratio"] = anchorMs > 0 ? oursMs / anchorMs : 0;
    state.counters["all_threads_ms"] = cpu * 1e3 / n;

    // Where the time goes, pass by pass (these frames wait after every pass, so they are not timed above).
    constexpr int kTimed = 8;
    nw::gfx::StageTimes sum{};
    renderer->TimeStages(true);
    for (int i = 0; i < kTimed; ++i) {
        renderer->RenderFrame(kW, kH);
        for (int s = 0; s < nw::gfx::kRenderStageCount; ++s) sum[s] += renderer->stats().stageMs[s];
    }
    renderer->TimeStages(false);
    for (int s = 0; s < nw::gfx::kRenderStageCount; ++s)
        state.counters[std::string(nw::gfx::RenderStageName(static_cast<nw::gfx::RenderStage>(s))) + "_ms"] =
            sum[s] / kTimed;
    const nw::gfx::FrameStats& stats = renderer->stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["lights"] = stats.lights;
    state.counters["shadow_map"] = stats.shadowMap;
    state.counters["ui_batches"] = stats.uiBatches;
    state.counters["program_changes"] = stats.programChanges;
    state.counters["render_w"] = stats.renderWidth;
    state.SetLabel(nw::QualitySettings::names()[static_cast<size_t>(quality)]);
}
// Level 1 and level 40, at each of the six quality levels (Very Low to Ultra), shadows on.
BENCHMARK(BM_Frame)
    ->ArgsProduct({{1, 40}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"level", "quality"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
