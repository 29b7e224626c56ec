#pragma once
// A small level for the clown's tests: a corridor of floor with an island beyond a gap that no path
// reaches, the player (on the island unless moved), the player's light, the touch controls, a
// level, and the clown with its agent, animator, scream and warning sound.
#include "engine/core/Engine.h"
#include "enemies/KillerClown.h"
#include "levels/Level.h"
#include "levels/RirodCore.h"
#include "nw/Animation.h"
#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/NavAgent.h"
#include "nw/Physics.h"
#include "nw/PreferenceStore.h"
#include "nw/Random.h"
#include "nw/Rendering.h"
#include "world/LightManager.h"

#include <memory>
#include <vector>

namespace nw::test {

// The mesh surface lies one cell height (0.1) above the floor boxes' tops at y = 0; places the clown
// is measured against (waypoints, the player) stand on that surface, as the level data puts them.
inline constexpr float kFloorY = 0.1f;
inline constexpr Vector3 kIsland{33, kFloorY, 0};  // 2 units of gap beyond the corridor's end at x = 30
inline constexpr Vector3 OnFloor(float x) { return {x, kFloorY, 0}; }

struct ClownOptions {
    std::vector<Vector3> waypoints{OnFloor(2), OnFloor(14), OnFloor(26)};
    bool storeDifficulty = true;
    int difficulty = 2;
    float screamLength = 1.5f;
    uint64_t seed = 7;
};


struct ClownWorld {
    std::unique_ptr<Engine> engine;
    AnimatorController controller;
    AudioClip scream;
    SceneObject* player = nullptr;
    Light* light = nullptr;
    SceneObject* controls = nullptr;
    Level* level = nullptr;
    int levelFailedCalls = 0;
    KillerClown* clown = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    AudioSource* voice = nullptr;
    AudioSource* warning = nullptr;
    std::vector<SceneObject*> blood;
    SceneObject* gameOver = nullptr;
    SceneObject* babyOnly = nullptr;  // listed in objToDisableOnBabyMode

    // Builds everything; the first frame (the starts) is left to the test.
    explicit ClownWorld(const ClownOptions& o = {}) {
        EngineOptions eo;
        eo.seed = o.seed;
        engine = std::make_unique<Engine>(eo);
        Random::InitState(o.seed);
        Prefs().DeleteAll();
        if (o.storeDifficulty) Prefs().SetInt("difficultyLevel", o.difficulty);

        auto* surface = SceneObject::Create("Floor")->AddComponent<NavMeshSurface>();
        surface->boxes.push_back({.center = {15, -0.5f, 0}, .size = {30, 1, 4}});
        surface->boxes.push_back({.center = {34, -0.5f, 0}, .size = {4, 1, 4}});
        NavMeshQueries::MarkDirty();

        player = fps::CreatePlayer();
        player->transform().SetPosition(kIsland);
        light = player->AddComponent<Light>();
        player->AddComponent<LightManager>();

        controls = SceneObject::Create("Controls");
        auto* core = SceneObject::Create("Core")->AddComponent<RirodCore>();
        core->Controls = controls;
        level = SceneObject::Create("Level")->AddComponent<Level>();
        level->onLevelFailed.AddListener([this] { ++levelFailedCalls; });

        scream.length = o.screamLength;
        AnimatorState walk{.name = "Walk", .length = 1, .loop = true};
        AnimatorState run{.name = "Running", .length = 0.8f, .loop = true};
        AnimatorState attack{.name = "ComboAttack_02", .length = 2.0f};
        attack.events = {{.time = 0.2f, .functionName = "ShowBlood", .intParameter = 0},
                         {.time = 0.4f, .functionName = "ShowBlood", .intParameter = 1},
                         {.time = 0.5f, .functionName = "DisableControls"},
                         {.time = 0.6f, .functionName = "PlayPlayerDeathAnim"},
                         {.time = 1.0f, .functionName = "ShowGameOverUI"},
                         {.time = 1.5f, .functionName = "LevelFailed"}};
        controller.states = {walk, run, attack};

        SceneObject* body = SceneObject::Create("KillerClown");
        body->transform().SetPosition({2, 0, 0});
        agent = body->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = 1.0f;
        animator = body->AddComponent<Animator>();
        animator->controller = &controller;
        voice = body->AddComponent<AudioSource>();
        voice->clip = &scream;  // enabled before it had a clip, so nothing played on awake
        body->AddComponent<CapsuleCollider>();
        warning = SceneObject::Create("Warning", &body->transform())->AddComponent<AudioSource>();
        clown = body->AddComponent<KillerClown>();
        clown->WarningAudioSource = warning;
        for (size_t i = 0; i < o.waypoints.size(); ++i) {
            SceneObject* wp = SceneObject::Create("WP" + std::to_string(i));
            wp->transform().SetPosition(o.waypoints[i]);
            clown->wP.push_back(&wp->transform());
        }
        for (int i = 0; i < 2; ++i) {
            blood.push_back(SceneObject::Create("Blood" + std::to_string(i)));
            blood.back()->SetActive(false);
            clown->bloodSplashes.push_back(blood.back());
        }
        gameOver = SceneObject::Create("GameOver");
        gameOver->SetActive(false);
        clown->gameOverUI = gameOver;
        babyOnly = SceneObject::Create("ScaryProp");
        clown->objToDisableOnBabyMode.push_back(babyOnly);
    }
    ~ClownWorld() { Prefs().DeleteAll(); }

    void Step(int frames = 1) { engine->Step(frames); }
    void Seconds(float s) { engine->Step(static_cast<int>(s * 60 + 0.5f)); }
    Vector3 ClownAt() const { return clown->transform().position(); }
    std::string State() const { return animator->currentStateName(); }
    // Puts the clown on waypoint i, heading for it: the next frame chooses the one after.
    void PlaceAt(int i) {
        clown->currentWPIndex = i;
        clown->target = clown->wP[i];
        agent->Warp(clown->wP[i]->position());
    }
    // Steps until the clown's state changes to `state` or the time runs out; returns the frames.
    int StepUntil(int state, float limit = 20) {
        for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
            if (clown->CurrentState() == state) return f;
            Step();
        }
        return -1;
    }
};

}  // namespace nw::test
