#pragma once
// A shipped level opened as the game opens it (the gameplay scene with the level at the stored
// difficulty), for the benchmarks that measure on the largest level beside the first; and points
// of its mesh at chosen walking lengths from a start, found with the raw Detour query.
#include "bench/RawDetour.h"
#include "engine/core/Engine.h"
#include "levels/LevelsData.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"

#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace nw::bench {

// The largest shipped level (the most objects and colliders) and the first.
inline constexpr int kLargestLevel = 40;
inline constexpr int kFirstLevel = 1;

struct ShippedLevel {
    std::optional<Engine> engine;

    // Opens level `number` (1 to 40) at `difficulty` and runs `frames` frames.
    bool Load(benchmark::State& state, int number, int difficulty, int frames = 30) {
        engine.emplace(EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
        Prefs().DeleteAll();
        Prefs().SetInt("difficultyLevel", difficulty);
        LoadError e;
        std::string error;
        if (!engine->content().LoadSceneList(&e)) error = e.ToString();
        auto* levels = error.empty() ? dynamic_cast<RAZUDIZ::LevelManagement::LevelsData*>(
                                           engine->content().GetAsset("data/levels.json", &e))
                                     : nullptr;
        if (error.empty() && !levels) error = "no level catalogue: " + e.ToString();
        if (error.empty()) {
            levels->SetCurrentLevelIndex(number - 1);
            engine->LoadSceneNow(SceneManagement::GetBuildIndexByName("Gameplay"), &error);
        }
        if (error.empty()) engine->Step(frames);
        if (error.empty() && !NavMeshQueries::Current()) error = "the level has no nav mesh";
        if (!error.empty()) state.SkipWithError(error.c_str());
        return error.empty();
    }

    const nav::NavMeshDetour* Mesh() const { return dynamic_cast<const nav::NavMeshDetour*>(NavMeshQueries::Current()); }
};

// For each wanted length, the middle of the mesh polygon whose walking length from `from` comes
// nearest to it (complete paths only, through the polygons `include` lets through: by default what
// every mask may walk, so not through a locked door).
inline std::vector<Vector3> PointsAtLengths(const nav::NavMeshDetour& mesh, Vector3 from, const std::vector<float>& lengths,
                                            unsigned short include = 0xffff & ~(1u << NotWalkableArea)) {
    RawDetourPath raw;
    std::vector<Vector3> best(lengths.size(), from);
    std::vector<float> error(lengths.size(), INFINITY);
    if (!raw.Init(mesh.Raw(), include)) return best;
    const dtNavMesh& m = mesh.Raw();
    const dtMeshTile* tile = m.getTile(0);
    if (!tile || !tile->header) return best;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& p = tile->polys[i];
        Vector3 c{};
        for (int v = 0; v < p.vertCount; ++v) {
            const float* at = &tile->verts[p.verts[v] * 3];
            c = c + Vector3{at[0], at[1], at[2]};
        }
        c = c * (1.0f / float(p.vertCount));
        const float length = raw.Length(from, c);
        if (!raw.complete()) continue;
        for (size_t k = 0; k < lengths.size(); ++k)
            if (std::abs(length - lengths[k]) < error[k]) {
                error[k] = std::abs(length - lengths[k]);
                best[k] = c;
            }
    }
    return best;
}

}  // namespace nw::bench
