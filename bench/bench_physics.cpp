// Physics costs: one physics step over 1,000 colliders laid out like a level (mostly apart, a few
// dozen touching: trigger volumes with the player inside, props resting on each other), and a
// ray cast across the same field.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "nw/Physics.h"
#include "nw/Transform.h"
#include "bench/ShippedLevel.h"
#include "nw/Objects.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kSide = 32;  // 32 x 32 = 1,024 colliders; 24 of them placed to touch a neighbour

class Counter : public nw::Component {
    NW_COMPONENT(Counter, nw::Component)
public:
    int reports = 0;
    void OnTriggerStay(nw::Collider&) override { ++reports; }
    void OnCollisionStay(const nw::Collision&) override { ++reports; }
};
NW_REGISTER(Counter)

std::vector<nw::SceneObject*> BuildField(int side = kSide) {
    std::vector<nw::SceneObject*> field;
    for (int i = 0; i < side; ++i)
        for (int k = 0; k < side; ++k) {
            const int n = i * side + k;
            nw::SceneObject* o = nw::SceneObject::Create("c" + std::to_string(n));
            // Every 43rd one sits against the next in its row, so about 24 pairs touch.
            const bool touching = n % 43 == 0;
            o->transform().SetPosition({i * 3.0f, 0, k * 3.0f - (touching ? 2.2f : 0.0f)});
            o->transform().SetEulerAngles({0, float(n % 90), 0});
            switch (n % 3) {
            case 0: o->AddComponent<nw::BoxCollider>(); break;
            case 1: o->AddComponent<nw::SphereCollider>(); break;
            default: o->AddComponent<nw::CapsuleCollider>(); break;
            }
            if (n % 5 == 0) o->GetComponent<nw::Collider>()->isTrigger = true;
            if (n % 7 == 0) o->AddComponent<nw::Rigidbody>();
            if (touching) o->AddComponent<Counter>();
            field.push_back(o);
        }
    return field;
}

void BM_PhysicsStep1000(benchmark::State& state) {
    nw::Engine engine;
    BuildField();
    nw::PhysicsWorld* world = nw::PhysicsWorld::Current();
    world->Step();
    for (auto _ : state) world->Step();
    state.counters["colliders"] = static_cast<double>(world->colliderCount());
    state.counters["contacts"] = static_cast<double>(world->contactCount());
}
BENCHMARK(BM_PhysicsStep1000)->Unit(benchmark::kMicrosecond);

// The same field with 4 bodies that move every step, sweeping along the rows through the props:
// the walls keep their shapes and cells, so the step's cost follows the 4.
void BM_PhysicsStep1000Static4Moving(benchmark::State& state) {
    nw::Engine engine;
    BuildField();
    std::vector<nw::Transform*> movers;
    for (int m = 0; m < 4; ++m) {
        nw::SceneObject* o = nw::SceneObject::Create("mover" + std::to_string(m));
        o->AddComponent<nw::CapsuleCollider>();
        o->AddComponent<nw::Rigidbody>();
        movers.push_back(&o->transform());
    }
    nw::PhysicsWorld* world = nw::PhysicsWorld::Current();
    world->Step();
    float t = 0;
    for (auto _ : state) {
        t = t >= 90 ? 0 : t + 0.1f;
        for (int m = 0; m < 4; ++m) movers[static_cast<size_t>(m)]->SetPosition({t, 0, m * 24.0f + 0.5f});
        world->Step();
    }
    state.counters["colliders"] = static_cast<double>(world->colliderCount());
    state.counters["recomputed"] = static_cast<double>(world->recomputedLastStep());
}
BENCHMARK(BM_PhysicsStep1000Static4Moving)->Unit(benchmark::kMicrosecond);

// Everything moves every step: the most a step can cost.
void BM_PhysicsStep1000AllMoving(benchmark::State& state) {
    nw::Engine engine;
    const std::vector<nw::SceneObject*> field = BuildField();
    nw::SceneObject* root = nw::SceneObject::Create("root");
    for (nw::SceneObject* o : field) o->transform().SetParent(&root->transform());
    nw::PhysicsWorld* world = nw::PhysicsWorld::Current();
    world->Step();
    float t = 0;
    for (auto _ : state) {
        t = t >= 1 ? 0 : t + 0.01f;
        root->transform().SetPosition({t, 0, 0});
        world->Step();
    }
    state.counters["recomputed"] = static_cast<double>(world->recomputedLastStep());
}
BENCHMARK(BM_PhysicsStep1000AllMoving)->Unit(benchmark::kMicrosecond);

void BM_RaycastAcross1000(benchmark::State& state) {
    nw::Engine engine;
    BuildField();
    nw::RaycastHit hit;
    float z = 0;
    for (auto _ : state) {
        // Rows along x between the props' lanes, so most rays travel far before hitting.
        benchmark::DoNotOptimize(nw::Physics::Raycast({-5, 0, 1.5f + z}, {1, 0, 0}, hit, 200));
        z = z >= 90 ? 0 : z + 3;
    }
}
BENCHMARK(BM_RaycastAcross1000)->Unit(benchmark::kMicrosecond);

// Query cost against collider count: fields of 8 x 8 up to 64 x 64 colliders, stepped once (as
// every frame does), a short ray down and a small sphere at a spot in the middle of the field, as
// the path line and the interaction checks ask. The figures should not grow with the field.
void BM_QueryCost_RayDown(benchmark::State& state) {
    nw::Engine engine;
    const int side = static_cast<int>(state.range(0));
    BuildField(side);
    nw::PhysicsWorld* world = nw::PhysicsWorld::Current();
    world->Step();
    const float middle = side * 1.5f;
    nw::RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(nw::Physics::Raycast({middle, 3, middle}, {0, -1, 0}, hit, 5));
    state.counters["colliders"] = static_cast<double>(world->colliderCount());
}
BENCHMARK(BM_QueryCost_RayDown)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMicrosecond);

void BM_QueryCost_OverlapSphere(benchmark::State& state) {
    nw::Engine engine;
    const int side = static_cast<int>(state.range(0));
    BuildField(side);
    nw::PhysicsWorld* world = nw::PhysicsWorld::Current();
    world->Step();
    const float middle = side * 1.5f;
    for (auto _ : state) benchmark::DoNotOptimize(nw::Physics::OverlapSphere({middle, 0, middle}, 1.0f));
    state.counters["colliders"] = static_cast<double>(world->colliderCount());
}
BENCHMARK(BM_QueryCost_OverlapSphere)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMicrosecond);

// The same short ray down from where the player stands, on the first shipped level and the largest.
void BM_QueryCost_RayDown_Level(benchmark::State& state) {
    nw::bench::ShippedLevel level;
    if (!level.Load(state, static_cast<int>(state.range(0)), 2)) return;
    nw::SceneObject* player = nw::Objects::FindWithTag("Player");
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    const nw::Vector3 from = player->transform().position() + nw::Vector3{0, 1, 0};
    nw::RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(nw::Physics::Raycast(from, {0, -1, 0}, hit, 5));
    state.counters["colliders"] = static_cast<double>(nw::PhysicsWorld::Current()->colliderCount());
}
BENCHMARK(BM_QueryCost_RayDown_Level)->Arg(nw::bench::kFirstLevel)->Arg(nw::bench::kLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
