// The hunt's costs. The clown's chase test (its own path query and path length, called as it calls
// them every frame) on a level-sized mesh, with the player within reach and far beyond it, against
// the same work in raw Detour calls on the same mesh and endpoints; a whole gameplay frame of the
// first level with the clown chasing the player; and building that level's nav mesh.
#include "bench/BenchLevel.h"
#include "bench/RawDetour.h"
#include "bench/ShippedLevel.h"
#include "engine/nav/NavAreas.h"
#include "enemies/KillerClown.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshDetour.h"
#include "nw/FirstPersonKit.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Rendering.h"
#include "nw/Scenes.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"
#include "world/LightManager.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using nw::Vector3;

// Corner room to the opposite corner room of the 60 x 60 m plan, through the doors. The player's
// position is the middle of its body, 1 above the floor.
constexpr Vector3 kClownAt{2, 0, 2}, kPlayerAt{58, 1, 57};

// The plan as a level's walkable surface, a player and the clown (NightMare, so its sense reaches
// across the plan), started.
struct ChaseLevel {
    nw::Engine engine;
    KillerClown* clown = nullptr;
    nw::NavMeshAgent* agent = nullptr;
    ChaseLevel() {
        nw::Prefs().SetInt("difficultyLevel", 4);
        const nw::NavGeometry g = nw::bench::MakeLevel();
        auto* surface = nw::SceneObject::Create("Level")->AddComponent<nw::NavMeshSurface>();
        surface->vertices = g.vertices;
        surface->triangles = g.indices;
        nw::NavMeshQueries::MarkDirty();
        nw::SceneObject* player = nw::fps::CreatePlayer();
        player->transform().SetPosition(kPlayerAt);
        player->AddComponent<nw::Light>();
        player->AddComponent<LightManager>();
        nw::SceneObject* body = nw::SceneObject::Create("KillerClown");
        body->transform().SetPosition(kClownAt);
        agent = body->AddComponent<nw::NavMeshAgent>();
        clown = body->AddComponent<KillerClown>();
        clown->wP.push_back(&body->transform());  // stands on its one waypoint
        engine.Step();
        clown->chaseDistance = 1000;  // the test's answer should not depend on the plan's size
    }
};

void BM_ChaseTest_KillerClown(benchmark::State& state) {
    ChaseLevel level;
    level.clown->SetEnabled(false);  // only the test itself is timed, not the frame step
    if (!level.clown->CanChasePlayer()) {
        state.SkipWithError("no chase on the plan");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(level.clown->CanChasePlayer());
    nw::NavMeshPath path;
    level.agent->CalculatePath(kPlayerAt, path);
    state.counters["corners"] = double(path.corners.size());
}
BENCHMARK(BM_ChaseTest_KillerClown)->Unit(benchmark::kMicrosecond);

// The common case: the player far beyond the chase distance (NightMare's 23 across the 80 m
// diagonal), where no path could be short enough.
void BM_ChaseTest_KillerClown_OutOfReach(benchmark::State& state) {
    ChaseLevel level;
    level.clown->SetEnabled(false);
    level.clown->chaseDistance = 23;
    if (level.clown->CanChasePlayer()) {
        state.SkipWithError("the player is within reach");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(level.clown->CanChasePlayer());
}
BENCHMARK(BM_ChaseTest_KillerClown_OutOfReach)->Unit(benchmark::kMicrosecond);

void BM_ChaseTest_RawDetour(benchmark::State& state) {
    ChaseLevel level;
    level.clown->SetEnabled(false);
    const auto* mesh = dynamic_cast<const nw::nav::NavMeshDetour*>(nw::NavMeshQueries::Current());
    nw::bench::RawDetourPath raw;
    if (!mesh || !raw.Init(mesh->Raw())) {
        state.SkipWithError("no Detour mesh");
        return;
    }
    // The same endpoints as the clown's query: where its agent stands, and the player.
    const Vector3 source = level.agent->nextPosition();
    for (auto _ : state) benchmark::DoNotOptimize(raw.Length(source, kPlayerAt) <= level.clown->chaseDistance);
    state.counters["corners"] = raw.cornerCount();
}
BENCHMARK(BM_ChaseTest_RawDetour)->Unit(benchmark::kMicrosecond);

// The shipped gameplay scene with the first level at NightMare.
struct Gameplay {
    std::optional<nw::Engine> engine;
    KillerClown* clown = nullptr;
    nw::SceneObject* player = nullptr;
    bool Load(benchmark::State& state) {
        engine.emplace(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
        nw::Prefs().DeleteAll();
        nw::Prefs().SetInt("difficultyLevel", 4);
        nw::LoadError e;
        std::string error;
        if (!engine->content().LoadSceneList(&e)) error = e.ToString();
        else engine->LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("Gameplay"), &error);
        engine->Step(30);
        clown = nw::Objects::FindObjectOfType<KillerClown>();
        player = nw::Objects::FindWithTag("Player");
        if (error.empty() && (!clown || !player)) error = "no clown or no player in the first level";
        if (!error.empty()) state.SkipWithError(error.c_str());
        return error.empty();
    }
};

// The player stands in a corner of the ward hall; the clown runs at it from the far side and is
// put back whenever it comes close, so every frame is a chase frame.
void BM_GameplayFrame_ClownChasing(benchmark::State& state) {
    Gameplay game;
    if (!game.Load(state)) return;
    const Vector3 hideout{31, 1, 7}, start{23, 0.1f, -3};
    game.player->transform().SetPosition(hideout);
    auto* agent = game.clown->agent().Get();
    int chaseFrames = 0;
    for (auto _ : state) {
        if (Vector3::Distance(game.clown->transform().position(), hideout) < 4) agent->Warp(start);
        game.engine->Step();
        chaseFrames += game.clown->CurrentState() == KillerClown::Chase;
    }
    if (game.clown->isPlayerDead) state.SkipWithError("the clown caught the player");
    state.counters["chase_share"] = double(chaseFrames) / double(state.iterations());
}
BENCHMARK(BM_GameplayFrame_ClownChasing)->Unit(benchmark::kMicrosecond);

// --- the largest shipped level -------------------------------------------------------------------

// Walking lengths from the clown to the player: short, medium, long (the long one well past any
// chase distance, which is raised so the test plans the whole path).
constexpr float kChaseLengths[] = {4.6f, 28.5f, 66.7f};

struct LargestLevelChase {
    nw::bench::ShippedLevel level;
    KillerClown* clown = nullptr;
    Vector3 source{}, target{};
    bool Load(benchmark::State& state) {
        if (!level.Load(state, nw::bench::kLargestLevel, 4)) return false;
        clown = nw::Objects::FindObjectOfType<KillerClown>();
        nw::SceneObject* player = nw::Objects::FindWithTag("Player");
        if (!clown || !player || !clown->agent()) {
            state.SkipWithError("no clown or no player");
            return false;
        }
        clown->SetEnabled(false);  // only the test itself is timed, not the frame step
        source = clown->agent()->nextPosition();
        const float wanted = kChaseLengths[state.range(0)];
        const Vector3 floor = nw::bench::PointsAtLengths(*level.Mesh(), source, {wanted})[0];
        target = floor + Vector3{0, 0.9f, 0};  // the middle of the player's body
        player->transform().SetPosition(target);
        clown->chaseDistance = 1000;
        state.counters["walk_m"] = wanted;
        return true;
    }
};

void BM_ChaseTest_LargestLevel_KillerClown(benchmark::State& state) {
    LargestLevelChase chase;
    if (!chase.Load(state)) return;
    if (!chase.clown->CanChasePlayer()) {
        state.SkipWithError("no chase");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(chase.clown->CanChasePlayer());
}
BENCHMARK(BM_ChaseTest_LargestLevel_KillerClown)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The raw test, out of line as the clown's test is, so an instruction count (callgrind) finds
// each by name and call count apart from the set-up's own queries.
[[gnu::noinline]] bool RawChaseTest(nw::bench::RawDetourPath& raw, Vector3 source, Vector3 target, float within) {
    return raw.Length(source, target) <= within;
}

// The same endpoints in raw Detour calls, with the clown's filter: every area but the floor of
// locked doors.
void BM_ChaseTest_LargestLevel_RawDetour(benchmark::State& state) {
    LargestLevelChase chase;
    if (!chase.Load(state)) return;
    nw::bench::RawDetourPath raw;
    if (!raw.Init(chase.level.Mesh()->Raw(), nw::nav::IncludeFlagsForMask(chase.clown->agent()->areaMask))) {
        state.SkipWithError("no Detour query");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RawChaseTest(raw, chase.source, chase.target, chase.clown->chaseDistance));
    state.counters["corners"] = raw.cornerCount();
}
BENCHMARK(BM_ChaseTest_LargestLevel_RawDetour)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A whole gameplay frame with the clown chasing at NightMare, on the first level (arg 1) and the
// largest (arg 40): the player stands 12 m of walking from where the clown starts, and the clown
// is put back whenever it comes close, so every frame is a chase frame.
void BM_GameplayFrame_ClownChasing_Level(benchmark::State& state) {
    nw::bench::ShippedLevel level;
    if (!level.Load(state, static_cast<int>(state.range(0)), 4)) return;
    auto* clown = nw::Objects::FindObjectOfType<KillerClown>();
    nw::SceneObject* player = nw::Objects::FindWithTag("Player");
    if (!clown || !player || !clown->agent()) {
        state.SkipWithError("no clown or no player");
        return;
    }
    auto* agent = clown->agent().Get();
    const Vector3 start = agent->nextPosition();
    const Vector3 hideout = nw::bench::PointsAtLengths(*level.Mesh(), start, {12})[0] + Vector3{0, 0.9f, 0};
    player->transform().SetPosition(hideout);
    int chaseFrames = 0;
    for (auto _ : state) {
        if (Vector3::Distance(clown->transform().position(), hideout) < 4) agent->Warp(start);
        player->transform().SetPosition(hideout);
        level.engine->Step();
        chaseFrames += clown->CurrentState() == KillerClown::Chase;
    }
    if (clown->isPlayerDead) state.SkipWithError("the clown caught the player");
    state.counters["chase_share"] = double(chaseFrames) / double(state.iterations());
}
BENCHMARK(BM_GameplayFrame_ClownChasing_Level)->Arg(nw::bench::kFirstLevel)->Arg(nw::bench::kLargestLevel)->Unit(benchmark::kMicrosecond);

// Building the first level's nav mesh from its walkable surface.
void BM_NavMeshBuild_FirstLevel(benchmark::State& state) {
    Gameplay game;
    if (!game.Load(state)) return;
    auto* surface = nw::Objects::FindObjectOfType<nw::NavMeshSurface>();
    const nw::NavGeometry geometry = surface->WorldGeometry();
    const nw::NavMeshBuildSettings settings = surface->BuildSettings();
    for (auto _ : state) {
        auto mesh = nw::BuildNavMesh(geometry, settings, nullptr);
        if (!mesh) {
            state.SkipWithError("build failed");
            return;
        }
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["triangles"] = double(geometry.indices.size() / 3);
}
BENCHMARK(BM_NavMeshBuild_FirstLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
