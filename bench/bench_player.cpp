// The first-person player against the first level's colliders (the shipped Gameplay scene at Baby,
// so the clown never chases): one controller step of a player walking round the start room and
// sliding along its walls, one interaction ray from the camera at the ward door, and one SDL
// frame of input events turned into the input state.
#include "engine/core/Engine.h"
#include "engine/os/sdl/SdlInput.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"
#include "nw/Transform.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using nw::Vector3;

struct Level0 {
    std::optional<nw::Engine> engine;
    nw::fps::FPSPlayer* player = nullptr;
    nw::fps::InteractionManager* hands = nullptr;
    bool Load(benchmark::State& state) {
        engine.emplace(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
        nw::Prefs().DeleteAll();
        nw::Prefs().SetInt("difficultyLevel", 0);
        nw::LoadError e;
        std::string error;
        if (!engine->content().LoadSceneList(&e)) error = e.ToString();
        else engine->LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("Gameplay"), &error);
        engine->Step(30);
        player = nw::fps::Kit().player();
        hands = nw::fps::Kit().interaction();
        if (error.empty() && (!player || !hands)) error = "no player in the first level";
        if (!error.empty()) state.SkipWithError(error.c_str());
        return error.empty();
    }
};

// W held and a slow turn: the player circles the start room, into and along its walls and the
// closed ward door, with gravity holding it on the floor.
void BM_PlayerControllerStep(benchmark::State& state) {
    Level0 level;
    if (!level.Load(state)) return;
    level.player->smoothLook = false;
    level.player->Teleport({0, 1, 3});
    nw::Input::Current().SetKey("w", true);
    int contacts = 0;
    for (auto _ : state) {
        level.player->Look({1.5f, 0});
        level.player->Update();
        contacts += level.player->isGrounded();
    }
    nw::Input::Current().SetKey("w", false);
    const Vector3 p = level.player->transform().position();
    if (p.x < -3 || p.x > 3.5f || p.z < -2 || p.z > 8) state.SkipWithError("the player left the start room");
    state.counters["grounded"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayerControllerStep)->Unit(benchmark::kMicrosecond);

// What the player looks at: the ray from the camera, through the level's colliders, to the door.
void BM_InteractionRay(benchmark::State& state) {
    Level0 level;
    if (!level.Load(state)) return;
    level.player->Teleport({2, 0.9f, 3});
    level.player->transform().SetEulerAngles({0, 90, 0});
    int found = 0;
    for (auto _ : state) found += level.hands->FindTarget() != nullptr;
    if (found != static_cast<int>(state.iterations())) state.SkipWithError("the door was not in sight");
}
BENCHMARK(BM_InteractionRay)->Unit(benchmark::kMicrosecond);

// A frame's worth of window input: a mouse move and a key, through SDL's queue.
void BM_SdlInputFrame(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    nw::Engine engine;
    for (auto _ : state) {
        nw::input::BeginFrame();
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.xrel = 3;
        SDL_PushEvent(&move);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_W;
        SDL_PushEvent(&key);
        SDL_Event e;
        while (SDL_PollEvent(&e)) nw::input::HandleSdlEvent(e);
        nw::Input::Current().EndFrame();
    }
    SDL_Quit();
}
BENCHMARK(BM_SdlInputFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
