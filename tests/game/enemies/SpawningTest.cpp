// Spawning copies on a beat, groups that follow the player, far creatures despawning once with
// or without despawn handlers (added and removed from many threads), and the area checker.
#include "engine/core/Engine.h"
#include "enemies/ActivateCreater.h"
#include "enemies/Checker.h"
#include "enemies/DespawnAIIfOutOfRange.h"
#include "enemies/Spawner.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Random.h"
#include "tests/engine/TestContent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

using nw::Vector3;

// At 50 frames a second Step(n) covers n * 0.02 s: 25 steps are half a second, 149 are 2.98 s and
// 151 are 3.02 s. The frame counts in the tests below depend on this rate.
nw::EngineOptions FiftyFps(const std::filesystem::path& content = {}) {
    nw::EngineOptions o;
    o.fps = 50;  // one physics step per frame, and whole frames per second
    o.contentDir = content;
    return o;
}

class Spawning : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it, which keeps the content directory in
    // place for as long as the engine may read from it.
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;
    nw::Template* bat = nullptr;

    void SetUp() override {
        content.Write("templates/Bat.json", R"({"template": true, "objects": [{"name": "Bat"}]})");
        // The engine is held by pointer because it can only be built once the template file is
        // written and the directory is known.
        engine = std::make_unique<nw::Engine>(FiftyFps(content.dir()));
        nw::LoadError err;
        // The cast gives null both when loading fails and when the asset is of another type. The
        // assert stops the set-up there, with the loader's own message.
        bat = dynamic_cast<nw::Template*>(engine->content().GetAsset("templates/Bat.json", &err));
        ASSERT_NE(bat, nullptr) << err.ToString();
    }
    Spawner* MakeSpawner(std::vector<Vector3> points) {
        auto* s = nw::SceneObject::Create("Spawner")->AddComponent<Spawner>();
        for (Vector3 p : points) {
            nw::SceneObject* o = nw::SceneObject::Create("Point");
            o->transform().SetPosition(p);
            // The spawner is given the transforms of separate scene objects, one for each
            // position, in the order passed in.
            s->spawnPoints.push_back(&o->transform());
        }
        return s;
    }
    static int Bats() { return static_cast<int>(Roots("Bat").size()); }
    static std::vector<nw::SceneObject*> Roots(const char* name) {
        std::vector<nw::SceneObject*> out;
        // Selects by name alone, so it relies on copies keeping the template's name. Whether a
        // copy has a parent is for the test to check.
        for (nw::Transform* t : nw::Objects::FindObjectsOfType<nw::Transform>())
            if (t->sceneObject()->name() == name) out.push_back(t->sceneObject());
        return out;
    }
};

TEST_F(Spawning, CopiesComeOneDelayApartAtSpawnPointsWithNoTurnAndNoParent) {
    Spawner* s = MakeSpawner({{1, 0, 0}, {2, 0, 0}});
    // The spawner is turned by 90 degrees, so a copy that took over its rotation would fail the
    // identity check below.
    s->transform().SetEulerAngles({0, 90, 0});
    s->templateToSpawn = bat;
    s->amountToSpawn = 3;
    s->delayBetweenSpawns = 2;
    s->spawnOnAwake = true;
    // Counted halfway between the beats: at 1.5 s, 2.5 s, ... 7.5 s.
    std::vector<int> counts;
    // Half a second of offset, so that each count falls between two beats and can't be upset by a
    // spawn landing one frame early or late.
    engine->Step(25);
    for (int second = 1; second <= 7; ++second) {
        engine->Step(50);
        counts.push_back(Bats());
    }
    // With a delay of 2 s the copies come at 2, 4 and 6 s: the first waits a full delay too. The
    // counts at 2.5, 4.5 and 6.5 s go up by one, and the amount of 3 ends it.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2, 2, 3, 3}));
    for (nw::SceneObject* b : Roots("Bat")) {
        EXPECT_EQ(b->transform().parent(), nullptr);
        EXPECT_TRUE(nw::Quaternion::Approximately(b->transform().rotation(), nw::Quaternion::Identity()));
        Vector3 p = b->transform().position();
        EXPECT_TRUE(Vector3::Approximately(p, {1, 0, 0}) || Vector3::Approximately(p, {2, 0, 0}));
    }
}

TEST_F(Spawning, AmountZeroCreatesNothingAndRoutinesRunSideBySide) {
    Spawner* s = MakeSpawner({{0, 0, 0}});
    engine->Step();
    s->SpawnObjects(bat, 0, 1);
    engine->Step(100);
    EXPECT_EQ(Bats(), 0);
    // The two routines overlap: the first spawns at 1 s and 2 s, the second at 1.5 s. Counting at
    // 1.2, 1.7 and 2.2 s therefore gives 1, 2 and 3.
    s->SpawnObjects(bat, 2, 1);
    s->SpawnObjects(bat, 1, 1.5f);
    engine->Step(60);  // 1.2 s
    EXPECT_EQ(Bats(), 1);
    engine->Step(25);  // 1.7 s
    EXPECT_EQ(Bats(), 2);
    engine->Step(25);  // 2.2 s
    EXPECT_EQ(Bats(), 3);
    // Switching the spawner off ends its routines.
    s->SpawnObjects(bat, 5, 1);
    // 1.2 s is enough for one of the five copies, which makes four in all. The 6 s after switching
    // off would have been time for the other four.
    engine->Step(60);
    s->sceneObject()->SetActive(false);
    engine->Step(300);
    EXPECT_EQ(Bats(), 4);
}

class Groups : public ::testing::Test {
protected:
    nw::Engine engine{FiftyFps()};
    std::vector<nw::SceneObject*> members;
    ActivateCreater* pack = nullptr;
    nw::SceneObject* player = nullptr;

    void SetUp() override {
        nw::Random::InitState(5);
        nw::SceneObject* volume = nw::SceneObject::Create("Area");
        auto* box = volume->AddComponent<nw::BoxCollider>();
        // The area reaches 2 units from its centre on each axis, so the player parked at x = -20
        // and the members at x = 50, 60 and 70 all lie outside it.
        box->size = {4, 4, 4};
        box->isTrigger = true;
        pack = volume->AddComponent<ActivateCreater>();
        for (int i = 0; i < 3; ++i) {
            members.push_back(nw::SceneObject::Create("Creature" + std::to_string(i), nullptr));
            members.back()->transform().SetPosition({50.0f + 10 * i, 0, 0});
            members.back()->SetActive(false);
            pack->AllCreaterTo_Enable.push_back(members.back());
        }
        player = nw::fps::CreatePlayer();
        player->transform().SetPosition({-20, 0, 0});
        // One frame with the player outside, so that moving in later counts as a fresh entry.
        engine.Step();
    }
    int Active() const {
        int n = 0;
        for (auto* m : members) n += m->activeSelf();
        return n;
    }
};

TEST_F(Groups, ThePlayerWalkingInDrawsMembersAndWalkingOutSwitchesAllOff) {
    pack->NO_ofCreaterEnable = 2;
    player->transform().SetPosition({0, 0, 0});
    engine.Step();
    // Draws may hit the same member twice, so two draws switch on either one or two of the three.
    EXPECT_GE(Active(), 1);
    EXPECT_LE(Active(), 2);
    player->transform().SetPosition({-20, 0, 0});
    engine.Step();
    EXPECT_EQ(Active(), 0);
}

TEST_F(Groups, MoreDrawsThanMembersStillDrawThatManyTimes) {
    pack->NO_ofCreaterEnable = 10;
    nw::Random::InitState(9);
    // The reference run: ten draws over three members from seed 9, then the value that follows.
    // The pack must leave the generator in the same state, which shows that it makes all ten draws
    // although only three members exist.
    for (int i = 0; i < 10; ++i) (void)nw::Random::Range(0, 3);
    const int next = nw::Random::Range(0, 1000);
    nw::Random::InitState(9);
    pack->ActivateCreaterPack();
    EXPECT_EQ(nw::Random::Range(0, 1000), next);
    EXPECT_LE(Active(), 3);
    // Untagged objects leave the group alone.
    nw::SceneObject* crate = nw::SceneObject::Create("Crate");
    crate->AddComponent<nw::SphereCollider>();
    // The members are switched off before the frame runs, so any that is active afterwards would
    // have been woken by the crate.
    pack->DeActivateCreaterPack();
    engine.Step();
    EXPECT_EQ(Active(), 0);
}

class Despawning : public ::testing::Test {
protected:
    nw::Engine engine{FiftyFps()};
    nw::SceneObject* player = nullptr;
    Checker* checker = nullptr;
    std::vector<std::pair<EnemyType, nw::SceneObject*>> raised;
    std::vector<DespawnAIHandlers::HandlerId> added;

    void SetUp() override {
        player = nw::fps::CreatePlayer();
        checker = nw::SceneObject::Create("Checker")->AddComponent<Checker>();
    }
    void TearDown() override {
        // The event is static and outlives the fixture, while the handlers hold a pointer to it.
        // Each one has to be removed, or a later test would call into a destroyed object and find
        // handlers where it expects none.
        for (auto id : added) DespawnAIIfOutOfRange::DespawnAIEvent.Remove(id);
    }
    void Listen() {
        added.push_back(DespawnAIIfOutOfRange::DespawnAIEvent.Add(
            [this](EnemyType t, nw::Ref<nw::SceneObject> o) { raised.emplace_back(t, o.Get()); }));
    }
    DespawnAIIfOutOfRange* Creature(Vector3 at, float distance) {
        nw::SceneObject* o = nw::SceneObject::Create("Robot");
        o->transform().SetPosition(at);
        auto* d = o->AddComponent<DespawnAIIfOutOfRange>();
        // Distance and type are filled in after the component is added, which is early enough
        // because no check runs before the first tick at 3 s.
        d->despawnDistance = distance;
        d->enemyType = EnemyType::DRAGON;
        return d;
    }
};

TEST_F(Despawning, ExactlyAtTheDistanceStaysFartherGoesAtTheNextTickOnce) {
    Listen();
    // The comparison is strict: at a limit of 10, a distance of 10 stays and 10.5 goes.
    auto* atEdge = Creature({10, 0, 0}, 10);
    auto* far = Creature({10.5f, 0, 0}, 10);
    engine.Step(149);  // just short of 3 s
    EXPECT_TRUE(far->sceneObject()->activeSelf());
    // Frame 151 is at 3.02 s, just past the tick, whereas the 149 frames before ended at 2.98 s.
    engine.Step(2);
    EXPECT_FALSE(far->sceneObject()->activeSelf());
    EXPECT_TRUE(far->despawned());
    EXPECT_TRUE(atEdge->sceneObject()->activeSelf());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, EnemyType::DRAGON);
    EXPECT_EQ(raised[0].second, far->sceneObject());
    // Called again by hand while despawned: nothing more.
    far->DespawnIfOutOfRange();
    engine.Step(50 * 10);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(atEdge->sceneObject()->activeSelf());
}

TEST_F(Despawning, WithoutHandlersTheCreatureIsDespawnedAllTheSame) {
    // Holds only if earlier tests took their handlers off the shared event again.
    ASSERT_FALSE(DespawnAIIfOutOfRange::DespawnAIEvent.HasHandlers());
    auto* far = Creature({30, 0, 0}, 5);
    engine.Step(151);
    EXPECT_FALSE(far->sceneObject()->activeSelf());
    EXPECT_TRUE(raised.empty());
}

TEST_F(Despawning, EnablingAgainClearsTheFlagAndStartsOneFreshSchedule) {
    Listen();
    auto* far = Creature({30, 0, 0}, 5);
    engine.Step(151);
    ASSERT_FALSE(far->sceneObject()->activeSelf());
    // Brought within the limit of 5 before it is switched on, so it starts its new schedule as a
    // creature in range.
    far->transform().SetPosition({1, 0, 0});
    far->sceneObject()->SetActive(true);
    EXPECT_FALSE(far->despawned());
    engine.Step(50);
    far->transform().SetPosition({30, 0, 0});
    engine.Step(99);  // 2.98 s after enabling
    EXPECT_TRUE(far->sceneObject()->activeSelf());
    // 50 + 99 + 2 = 151 frames since enabling, or 3.02 s. The tick is counted from the moment of
    // enabling, not from when the creature was last moved.
    engine.Step(2);
    EXPECT_FALSE(far->sceneObject()->activeSelf());
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(Despawning, AnEmptyCheckerIsMarkedFreeWhenACreatureDespawns) {
    checker->IsOccopied = true;  // stale: nothing inside
    auto* far = Creature({30, 0, 0}, 5);
    engine.Step(151);
    ASSERT_FALSE(far->sceneObject()->activeSelf());
    // The checker has no current creature, so the despawn resets its leftover flag.
    EXPECT_FALSE(checker->IsOccopied);
    // A checker that still holds a live creature keeps its flag.
    nw::SceneObject* inside = nw::SceneObject::Create("Car");
    checker->currentEnemy = inside;
    checker->IsOccopied = true;
    // A new creature is needed for each round, since the one before is already despawned and won't
    // set off the check again.
    Creature({40, 0, 0}, 5);
    engine.Step(151);
    EXPECT_TRUE(checker->IsOccopied);
    // ...until that creature is destroyed.
    nw::Objects::Destroy(inside);
    // Gives the destruction a frame to take effect before the next creature's despawn looks at the
    // checker.
    engine.Step();
    Creature({40, 0, 0}, 5);
    engine.Step(151);
    EXPECT_FALSE(checker->IsOccopied);
}

TEST(DespawnHandlers, AddAndRemoveFromManyThreadsLoseNothing) {
    DespawnAIHandlers handlers;
    constexpr int kThreads = 8, kEach = 500;
    std::atomic<int> calls{0};
    // Sized up front with one list for each thread. A thread appends only to its own list, so
    // these need no lock.
    std::vector<std::vector<DespawnAIHandlers::HandlerId>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop changes it while the threads are already
        // running; the rest is shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                auto id = handlers.Add([&](EnemyType, nw::Ref<nw::SceneObject>) { ++calls; });
                // Every other handler is removed again at once, racing the other threads' changes.
                if (i % 2) EXPECT_TRUE(handlers.Remove(id));
                else kept[t].push_back(id);
            }
        });
    }
    // Raising while the list changes always runs one whole list.
    for (int i = 0; i < 50; ++i) handlers.Raise(EnemyType::CAR, nullptr);
    for (auto& th : threads) th.join();
    // Each thread adds 500 and removes the odd-numbered half, which leaves 250, and 8 * 250 =
    // 2000. The count is exact only after all threads have been joined.
    EXPECT_EQ(handlers.Count(), kThreads * kEach / 2);
    // The raises made during the race have already counted calls, so the counter starts over
    // before the exact check.
    calls = 0;
    handlers.Raise(EnemyType::CAR, nullptr);
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);

    std::set<DespawnAIHandlers::HandlerId> unique;
    for (auto& v : kept) unique.insert(v.begin(), v.end());
    // A set drops duplicates, so a size of 2000 shows that no id was given out twice, even across
    // threads.
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kEach / 2));
    // The joined threads must go before the vector is filled again, because the next loop would
    // otherwise join them a second time, which throws.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (auto id : kept[t]) EXPECT_TRUE(handlers.Remove(id));
        });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(handlers.HasHandlers());
    EXPECT_FALSE(handlers.Remove(*unique.begin()));  // gone already
}

class Checkers : public ::testing::Test {
protected:
    nw::Engine engine{FiftyFps()};
    static Checker* MakeChecker(Vector3 at) {
        nw::SceneObject* o = nw::SceneObject::Create("Checker");
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<nw::BoxCollider>();
        box->size = {4, 4, 4};
        box->isTrigger = true;
        return o->AddComponent<Checker>();
    }
    static nw::SceneObject* Thing(const char* tag, Vector3 at) {
        nw::SceneObject* o = nw::SceneObject::Create(tag);
        // The tag doubles as the object's name. It is set before the collider is added, so the
        // object already has it when it first touches a trigger.
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<nw::SphereCollider>();
        return o;
    }
};

TEST_F(Checkers, CreaturesOccupyItAndAnythingLeavingClearsIt) {
    Checker* c = MakeChecker({0, 0, 0});
    c->IsOccopied = true;
    engine.Step();
    EXPECT_FALSE(c->IsOccopied);  // cleared when play begins
    nw::SceneObject* car = Thing("TrafficCar", {0, 0, 0});
    nw::SceneObject* crate = Thing("Untagged", {0, 0, 0});
    engine.Step();
    EXPECT_TRUE(c->IsOccopied);
    // The crate lies in the same place but its tag doesn't count, so the car is the one recorded.
    EXPECT_EQ(c->currentEnemy.Get(), car);
    // 20 units away is well outside the box, which reaches only 2 from its centre, so the next
    // frame sees the crate leave.
    crate->transform().SetPosition({20, 0, 0});
    engine.Step();
    EXPECT_FALSE(c->IsOccopied) << "cleared by a crate leaving, with the car still inside";
    EXPECT_EQ(c->currentEnemy.Get(), nullptr);
    nw::SceneObject* enemy = Thing("Enemy", {0, 0, 0});
    engine.Step();
    EXPECT_TRUE(c->IsOccopied);
    EXPECT_EQ(c->currentEnemy.Get(), enemy);
}

TEST_F(Checkers, TheLastEnabledCheckerIsTheInstance) {
    Checker* first = MakeChecker({0, 0, 0});
    // No frame has run: a checker becomes the instance as soon as it is enabled.
    EXPECT_EQ(Checker::instance.Get(), first);
    Checker* second = MakeChecker({10, 0, 0});
    EXPECT_EQ(Checker::instance.Get(), second);
    first->sceneObject()->SetActive(false);
    // Enabling the first one again takes the instance back, although the second was created later
    // and is still active.
    first->sceneObject()->SetActive(true);
    EXPECT_EQ(Checker::instance.Get(), first);
}

}  // namespace
