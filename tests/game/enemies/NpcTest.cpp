// The smaller creatures: the wanderer, the random-point walker and its log lines, the spider
// swap, the police officer's animator and key, and the attack flags of NPC.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "enemies/NPC.h"
#include "enemies/Police.h"
#include "enemies/RandomPointOnNavMesh.h"
#include "enemies/Spider.h"
#include "enemies/WanderingAI.h"
#include "nw/Animation.h"
#include "nw/NavAgent.h"
#include "nw/Random.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using nw::Vector3;

// Sets a field as scene data would (editable private fields have no setter of their own).
class PlainValues final : public nw::ValueContext {
public:
    // Every reference is refused. The out pointer is nulled before the failure is recorded, so a
    // caller that ignores the result holds null and not a leftover object. SetField can therefore
    // set plain values only.
    bool ResolveRef(const nw::Json& v, const nw::ClassInfo&, nw::Object*& out) override {
        out = nullptr;
        return Fail("no reference", v);
    }
    nw::Json EncodeRef(const nw::Object*) override { return nullptr; }
};
// Writes through the setter registered under the field's name. The lookup result is used directly,
// so the name must match a registered field letter for letter. ASSERT_TRUE returns from the
// function it stands in: this helper has to return void, and a failed set ends the helper but not
// the test that called it.
template <typename T>
void SetField(T* target, const char* field, const nw::Json& value) {
    PlainValues ctx;
    ASSERT_TRUE(nw::ClassOf<T>().FindField(field)->set(target, value, ctx)) << ctx.Error();
}

class Creatures : public ::testing::Test {
protected:
    nw::Engine engine;
    std::vector<std::string> lines;
    int listener = 0;

    void SetUp() override {
        // The callback keeps a pointer to this fixture and copies the text of each line, so tests
        // can count and compare log output in order. The fixed seed on the next line makes the
        // random picks repeat from run to run.
        listener = nw::LogSink::AddListener([this](const nw::LogSink::Line& l) { lines.push_back(l.text); });
        nw::Random::InitState(11);
    }
    // Members are destroyed in reverse order, so the line list goes before the engine. Unhooking
    // here keeps anything logged while the engine shuts down from being pushed into a destroyed
    // vector.
    void TearDown() override { nw::LogSink::RemoveListener(listener); }

    static void Floor() {
        auto* surface = nw::SceneObject::Create("Floor")->AddComponent<nw::NavMeshSurface>();
        // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, where the
        // walkers stand. It reaches from -20 to 20 in x and z.
        surface->boxes.push_back({.center = {0, -0.5f, 0}, .size = {40, 1, 40}});
        // The box was added to a surface that already existed, so the queries have to be told that
        // their data changed.
        nw::NavMeshQueries::MarkDirty();
    }
    // An object with an agent and then the component under test (so it finds the agent when enabled).
    template <typename T>
    T* Walker(Vector3 at, bool active = true) {
        nw::SceneObject* o = nw::SceneObject::Create("Walker");
        // Switched off before the components go on, so nothing is enabled until the position and
        // the agent are in place. With active = false the caller can also set fields first and
        // then switch the object on itself.
        o->SetActive(false);
        o->transform().SetPosition(at);
        o->AddComponent<nw::NavMeshAgent>();
        T* c = o->AddComponent<T>();
        if (active) o->SetActive(true);
        return c;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // starts-with test. The comparison adds 1 for a match and 0 otherwise.
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(Creatures, WandererWithTimerZeroPicksEveryFrameAndOtherwiseOnItsBeat) {
    Floor();
    auto* fast = Walker<WanderingAI>({0, 0, 0}, false);
    fast->wanderRadius = 8;
    fast->sceneObject()->SetActive(true);
    // Both walkers are made inactive so that radius and timer already hold their test values when
    // the component is enabled.
    auto* slow = Walker<WanderingAI>({5, 0, 5}, false);
    slow->wanderRadius = 8;
    slow->wanderTimer = 2;
    slow->sceneObject()->SetActive(true);
    engine.Step();
    Vector3 slowFirst = slow->agent()->destination();
    EXPECT_FALSE(Vector3::Approximately(slowFirst, {5, 0, 5})) << "the first frame already picks";
    for (int f = 0; f < 5; ++f) {
        Vector3 before = fast->agent()->destination();
        engine.Step();
        EXPECT_FALSE(Vector3::Approximately(fast->agent()->destination(), before)) << "frame " << f;
    }
    // The first pick came in frame 1. Five more frames and these 100 make 105, and 105 / 60 = 1.75
    // s, still under the 2 s timer.
    engine.Step(100);  // 1.75 s after its first pick
    EXPECT_EQ(slow->agent()->destination(), slowFirst);
    // Now 125 frames after the first pick, about 2.08 s, so the 2 s beat has passed once.
    engine.Step(20);
    EXPECT_NE(slow->agent()->destination(), slowFirst);
}

TEST_F(Creatures, RandomNavSphereHandsBackTheMissedSamplesPosition) {
    auto* w = Walker<WanderingAI>({0, 0, 0});
    Vector3 p = w->RandomNavSphere({0, 0, 0}, 5, -1);  // no mesh at all
    EXPECT_TRUE(std::isinf(p.x) && std::isinf(p.y) && std::isinf(p.z));
    Floor();
    Vector3 q = w->RandomNavSphere({0, 0, 0}, 5, -1);
    // Only x and z are measured, because the sampled point lies on the floor and not at the height
    // that was drawn. The small margin absorbs float rounding.
    EXPECT_LE(std::hypot(q.x, q.z), 5.0f + 1e-3f);
}

TEST_F(Creatures, RandomPointMakesAsManyDrawsAsTheFloatLimitAllows) {
    auto* walker = Walker<RandomPointOnNavMesh>({0, 0, 0});  // no mesh: every draw misses
    struct Case {
        float limit;
        int draws;
    };
    // A whole-number counter is compared with a float limit: 0, 1 and 2 are below 2.5, which gives
    // three draws, while 0 and -1 stop the loop before its first.
    for (Case c : {Case{5, 5}, Case{2.5f, 3}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.limit);
        nw::Random::InitState(3);
        // A reference run: take the expected number of draws from seed 3 and note the value that
        // follows. RandomPoint then starts from the same seed, and the next value matches only if
        // it used up exactly as many draws.
        for (int i = 0; i < c.draws; ++i) (void)nw::Random::insideUnitSphere();
        const float expectedNext = nw::Random::value();
        nw::Random::InitState(3);
        walker->maximumTriesToFindPoint = c.limit;
        // Starts away from zero, so the zero found afterwards must have been written by the failed
        // search.
        Vector3 result{9, 9, 9};
        EXPECT_FALSE(walker->RandomPoint(result));
        EXPECT_EQ(result, Vector3::Zero());
        EXPECT_EQ(nw::Random::value(), expectedNext);
    }
}

TEST_F(Creatures, AWalkerThatFindsNoPointWhenEnabledStaysIdle) {
    auto* walker = Walker<RandomPointOnNavMesh>({3, 0, 3});
    // There is no floor, so the search made on enabling has failed. Ten more frames must not turn
    // up a point, an arrival or a log line.
    engine.Step(10);
    EXPECT_FALSE(walker->TargetAssighn());
    EXPECT_EQ(walker->point(), Vector3::Zero());
    EXPECT_EQ(Count("Random Point on navmesh---_"), 0);
    EXPECT_EQ(Count("Destination reached"), 0);
}

TEST_F(Creatures, AWalkerChainsPointsOnArrivalAndLogsEach) {
    Floor();
    auto* walker = Walker<RandomPointOnNavMesh>({0, 0, 0}, false);
    walker->range = 6;
    // The threshold is a private field, hence the detour through SetField. It has to be set before
    // the walker is switched on, as the range is.
    SetField(walker, "destinationReachedTreshold", 1.0);
    walker->sceneObject()->SetActive(true);
    ASSERT_TRUE(walker->TargetAssighn());
    // No frame has run yet: enabling alone picks the first point, logs it and hands it to the
    // agent.
    ASSERT_EQ(lines.size(), 1u);
    const Vector3 p = walker->point();
    EXPECT_EQ(lines[0], fmt::format("Random Point on navmesh---_({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z));
    EXPECT_EQ(walker->agent()->destination(), p);
    engine.Step(60 * 8);
    EXPECT_GE(Count("Destination reached"), 2);
    // One point is logged on enabling and one more after each arrival, so two arrivals go with
    // three points.
    EXPECT_EQ(Count("Random Point on navmesh---_"), Count("Destination reached") + 1);
}

TEST_F(Creatures, ZeroThresholdNeverCountsAsArrived) {
    Floor();
    auto* walker = Walker<RandomPointOnNavMesh>({0, 0, 0});
    ASSERT_TRUE(walker->TargetAssighn());
    const Vector3 first = walker->point();
    // The threshold keeps its default here. Twenty seconds leave ample time to walk to the point,
    // yet it must never be replaced.
    engine.Step(60 * 20);
    EXPECT_EQ(walker->point(), first);
    EXPECT_EQ(Count("Destination reached"), 0);
}

TEST_F(Creatures, SetActivePlayerRidesAlongAtThePlayersOrigin) {
    auto* walker = Walker<RandomPointOnNavMesh>({3, 0, 3});
    nw::SceneObject* player = nw::SceneObject::Create("Player");
    player->transform().SetPosition({10, 1, -4});
    walker->SetActivePlayer(&player->transform());
    EXPECT_EQ(walker->playerTransform().Get(), &player->transform());
    EXPECT_EQ(walker->transform().parent(), &player->transform());
    // The walker's own offset of (3, 0, 3) is dropped, not kept: it sits exactly on the player,
    // and as a child it follows the move below.
    EXPECT_TRUE(Vector3::Approximately(walker->transform().position(), {10, 1, -4}));
    player->transform().SetPosition({0, 0, 7});
    EXPECT_TRUE(Vector3::Approximately(walker->transform().position(), {0, 0, 7}));
}

TEST_F(Creatures, KillSpiderSwapsInTheDeadOneAtTheLiveOnesPlace) {
    nw::SceneObject* dead = nw::SceneObject::Create("SpiderDead");
    dead->transform().SetEulerAngles({0, 45, 0});
    dead->SetActive(false);
    nw::SceneObject* live = nw::SceneObject::Create("Spider");
    live->transform().SetPosition({4, 0, 2});
    // The two spiders face different ways, 45 and 120 degrees. Finding 45 on the dead one
    // afterwards shows that the position is taken over and the rotation is not.
    live->transform().SetEulerAngles({0, 120, 0});
    auto* spider = live->AddComponent<Spider>();
    spider->spiderDead = dead;
    spider->KillSpider();
    EXPECT_TRUE(dead->activeSelf());
    EXPECT_FALSE(live->activeSelf());
    EXPECT_TRUE(Vector3::Approximately(dead->transform().position(), {4, 0, 2}));
    EXPECT_NEAR(dead->transform().eulerAngles().y, 45, 1e-3f);
    // Killed again with the dead one already out (and moved away): it comes back to the spider.
    dead->transform().SetPosition({0, 0, 0});
    spider->KillSpider();
    EXPECT_TRUE(Vector3::Approximately(dead->transform().position(), {4, 0, 2}));
}

TEST_F(Creatures, PoliceDriveTheirAnimatorAndHandOverTheKey) {
    nw::SceneObject* o = nw::SceneObject::Create("Police");
    auto* animator = o->AddComponent<nw::Animator>();
    auto* police = o->AddComponent<Police>();
    police->librabyKey = nw::SceneObject::Create("LibraryKey");
    // The key starts switched off, so finding it active at the end can only be the work of
    // GiveKey.
    police->librabyKey->SetActive(false);
    police->SetAttackStatus(true);
    EXPECT_TRUE(animator->GetBool("isBeingAttacking"));
    police->SetAttackStatus(false);
    EXPECT_FALSE(animator->GetBool("isBeingAttacking"));
    police->GiveKey();
    EXPECT_TRUE(animator->GetTrigger("giveKey"));
    EXPECT_TRUE(police->librabyKey->activeSelf());
}

TEST_F(Creatures, NpcAttackFlagsFollowTheAttackType) {
    struct Case {
        NPC::ATTACKTYPE type;
        bool shooting, attacking;
    };
    for (Case c : {Case{NPC::ATTACKTYPE::SHOOT, true, false}, Case{NPC::ATTACKTYPE::MELEE, false, true},
                   Case{NPC::ATTACKTYPE::NONE, false, false}}) {
        for (bool damage : {true, false}) {
            // A new NPC for each combination, so flags set by one case can't carry over into the
            // next.
            auto* npc = nw::SceneObject::Create("NPC")->AddComponent<NPC>();
            npc->attackType = c.type;
            if (damage) npc->DamageTaken();
            else npc->AttackPlayer();
            // These three calls come after the attack flags are set and must leave them as they
            // are.
            npc->Dead();
            npc->SetAIToAggresive(nullptr);
            npc->SetAIToFlee();
            EXPECT_EQ(npc->isShooting(), c.shooting);
            EXPECT_EQ(npc->isAttacking(), c.attacking);
        }
    }
    NPC::NPC_Data data;
    EXPECT_EQ(data.health, 100);
    EXPECT_EQ(data.npcType, NPC::NPC_Type::NONE);
    EXPECT_FALSE(data.isDead());
    // The numbers behind the enumerators are pinned as well, so inserting or reordering entries
    // fails here.
    EXPECT_EQ(static_cast<int>(NPC::NPC_Type::ARMY), 3);
    EXPECT_EQ(static_cast<int>(NPC::ATTACKTYPE::NONE), 2);
}

}  // namespace
