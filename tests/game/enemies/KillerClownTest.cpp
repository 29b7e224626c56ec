// The clown: what each difficulty level makes of it and of the light, patrolling, sensing the
// player by path length, the chase and its end, the attack's game-over events, and the scream.
#include "tests/game/enemies/ClownWorld.h"

#include "engine/core/LogSink.h"
#include "nw/Objects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using nw::Vector3;
using nw::test::ClownOptions;
using nw::test::ClownWorld;
using nw::test::kIsland;
using nw::test::OnFloor;

ClownOptions AtDifficulty(int level) {
    ClownOptions o;
    o.difficulty = level;
    return o;
}

TEST(KillerClownDifficulty, EachLevelShapesTheClownTheObjectsAndTheLight) {
    struct Case {
        int level;
        bool stored;
        float chaseDistance, chaseSpeed;
        bool randomWPs, canSeePlayer, babyObjectsOn;
        float intensity, range;  // of the player's light, which starts at 1 and 10
    };
    const Case cases[] = {
        {0, false, 5, 5, false, false, false, 1.8f, 45},  // nothing stored reads as 0
        {0, true, 5, 5, false, false, false, 1.8f, 45},
        {1, true, 5, 5, false, false, false, 1.8f, 45},
        {2, true, 14, 3, false, true, true, 1.8f, 36},
        {3, true, 18, 3.6f, false, true, true, 1.4f, 27},
        {4, true, 23, 4.5f, true, true, true, 1.4f, 18},
        {5, true, 5, 5, false, true, true, 1, 10},  // the level data's values stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.stored ? "" : " (not stored)"));
        ClownOptions o = AtDifficulty(c.level);
        o.storeDifficulty = c.stored;
        ClownWorld w(o);
        auto* inactiveChild = nw::SceneObject::Create("Stowed", &w.clown->transform());
        auto* stowedCollider = inactiveChild->AddComponent<nw::BoxCollider>();
        inactiveChild->SetActive(false);
        auto* activeCollider = w.warning->sceneObject()->AddComponent<nw::SphereCollider>();
        w.Step();
        EXPECT_FLOAT_EQ(w.clown->chaseDistance, c.chaseDistance);
        EXPECT_FLOAT_EQ(w.clown->chaseSpeed, c.chaseSpeed);
        EXPECT_FLOAT_EQ(w.clown->walkSpeed, 3.5f);
        EXPECT_EQ(w.clown->randomWPs, c.randomWPs);
        EXPECT_EQ(w.clown->canSeePlayer, c.canSeePlayer);
        EXPECT_EQ(w.clown->GetComponent<nw::CapsuleCollider>()->enabled(), c.canSeePlayer);
        EXPECT_EQ(activeCollider->enabled(), c.canSeePlayer);
        EXPECT_TRUE(stowedCollider->enabled());  // only active children are switched off
        EXPECT_EQ(w.babyOnly->activeSelf(), c.babyObjectsOn);
        EXPECT_FLOAT_EQ(w.light->intensity, c.intensity);
        EXPECT_FLOAT_EQ(w.light->range, c.range);
    }
}

TEST(KillerClownDifficulty, RespawnPutsTheClownOnADrawnWaypointWithTheAgentBackOn) {
    ClownWorld w;
    w.Step();
    ASSERT_GE(w.clown->currentWPIndex, 0);
    ASSERT_LT(w.clown->currentWPIndex, 3);
    EXPECT_EQ(w.clown->player.Get(), &w.player->transform());
    EXPECT_TRUE(w.agent->enabled());
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        w.clown->RespawnClown();
        drawn.insert(w.clown->currentWPIndex);
        EXPECT_EQ(w.clown->target.Get(), w.clown->wP[w.clown->currentWPIndex].Get());
        EXPECT_TRUE(Vector3::Approximately(w.ClownAt(), w.clown->target->position()));
        EXPECT_TRUE(w.agent->enabled());
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST(KillerClownPatrol, OrderedRouteIsWalkedInTurnAtWalkSpeed) {
    ClownWorld w;
    w.Step();
    w.PlaceAt(0);
    std::vector<int> visited;
    for (int f = 0; f < 60 * 40 && visited.size() < 5; ++f) {
        w.Step();
        if (visited.empty() || visited.back() != w.clown->currentWPIndex) visited.push_back(w.clown->currentWPIndex);
        ASSERT_EQ(w.clown->CurrentState(), KillerClown::Idle);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_FLOAT_EQ(w.agent->speed, 3.5f);
    EXPECT_EQ(w.State(), "Walk");
    EXPECT_TRUE(w.warning->enabled());
    EXPECT_FALSE(w.voice->isPlaying());
}

TEST(KillerClownPatrol, ASingleWaypointKeepsIndexZero) {
    ClownOptions o;
    o.waypoints = {OnFloor(6)};
    ClownWorld w(o);
    w.Step(30);
    EXPECT_EQ(w.clown->currentWPIndex, 0);
    // A chase that ends takes it to -1 and straight back to 0.
    w.player->transform().SetPosition(OnFloor(9));
    w.Step();
    ASSERT_EQ(w.clown->CurrentState(), KillerClown::Chase);
    w.player->transform().SetPosition(kIsland);
    w.Step();
    EXPECT_EQ(w.clown->currentWPIndex, 0);
    EXPECT_EQ(w.clown->target.Get(), w.clown->wP[0].Get());
}

TEST(KillerClownPatrol, AnIndexBeforeTheFirstWaypointIsReportedOnceAndLeavesTheRouteAlone) {
    ClownWorld w;
    w.Step();
    w.PlaceAt(0);
    std::vector<std::string> errors;
    int listener = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) {
        if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
    });
    w.clown->currentWPIndex = -7;  // as a console or an event list may set it
    const nw::Transform* target = w.clown->target.Get();
    w.Seconds(2);
    nw::LogSink::RemoveListener(listener);
    EXPECT_EQ(w.clown->currentWPIndex, -7);
    EXPECT_EQ(w.clown->target.Get(), target);
    ASSERT_EQ(errors.size(), 1u) << "once, not every frame";
    EXPECT_NE(errors[0].find("currentWPIndex -7 is outside wP (3 waypoints)"), std::string::npos) << errors[0];
    // A good index puts the clown back on its route.
    w.clown->currentWPIndex = 1;
    w.Seconds(8);
    EXPECT_NE(w.clown->currentWPIndex, 1);
}

TEST(KillerClownPatrol, RandomDrawsKeepTheIndexAndMayRepeatTheWaypointStoodAt) {
    ClownOptions o = AtDifficulty(4);
    o.waypoints = {OnFloor(4), OnFloor(20)};
    ClownWorld w(o);
    w.Step();
    ASSERT_TRUE(w.clown->randomWPs);
    const int index = w.clown->currentWPIndex;
    int same = 0, other = 0;
    for (int i = 0; i < 200; ++i) {
        nw::Transform* before = w.clown->target.Get();
        w.clown->ChooseNextWP();
        (w.clown->target.Get() == before ? same : other)++;
        EXPECT_EQ(w.clown->currentWPIndex, index);
    }
    EXPECT_GT(same, 0);
    EXPECT_GT(other, 0);
    // Standing at its target, it draws again on every frame until the draw sends it off.
    w.PlaceAt(0);
    int frames = 0;
    while (w.clown->target.Get() == w.clown->wP[0].Get() && frames < 100) {
        w.Step();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(w.clown->target.Get(), w.clown->wP[1].Get());
}

TEST(KillerClownSensing, AtTheTwoLowestLevelsTheClownNeverChasesHoweverClose) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        ClownWorld w(AtDifficulty(level));
        w.Step();
        w.player->transform().SetPosition(w.ClownAt() + Vector3{1.5f, 0, 0});
        for (int f = 0; f < 180; ++f) {
            w.Step();
            ASSERT_EQ(w.clown->CurrentState(), KillerClown::Idle) << "frame " << f;
        }
        EXPECT_EQ(w.State(), "Walk");
        EXPECT_FALSE(w.clown->isPlayerDead);
        EXPECT_FALSE(w.voice->isPlaying());
    }
}

TEST(KillerClownSensing, OnlyACompletePathShortEnoughStartsAChase) {
    ClownWorld w;  // chase distance 14
    w.Step();
    w.PlaceAt(2);  // at x = 26, 7 units from the island, but no path leads there
    w.Step();
    EXPECT_FALSE(w.clown->CanChasePlayer());
    w.player->transform().SetPosition(OnFloor(32.6f));  // just across the gap: still partial
    for (int f = 0; f < 30; ++f) {
        w.Step();
        ASSERT_EQ(w.clown->CurrentState(), KillerClown::Idle);
    }
    // Off the mesh altogether: no path is made at all.
    w.player->transform().SetPosition({15, 40, 0});
    EXPECT_FALSE(w.clown->CanChasePlayer());
    // Measured along the path, not as the crow flies.
    w.PlaceAt(0);
    w.player->transform().SetPosition(OnFloor(2 + 13.5f));
    EXPECT_TRUE(w.clown->CanChasePlayer());
    w.player->transform().SetPosition(OnFloor(2 + 14.5f));
    EXPECT_FALSE(w.clown->CanChasePlayer());
    w.clown->chaseDistance = 15;
    EXPECT_TRUE(w.clown->CanChasePlayer());
}

TEST(KillerClownChase, ADetectedPlayerIsScreamedAtChasedCaughtAndTheLevelFails) {
    ClownWorld w;
    w.Step();
    w.PlaceAt(0);
    w.Step();
    w.player->transform().SetPosition(OnFloor(12));
    w.Step();
    ASSERT_EQ(w.clown->CurrentState(), KillerClown::Chase);
    EXPECT_TRUE(w.clown->hasDetectedPlayer());
    EXPECT_EQ(w.clown->target.Get(), &w.player->transform());
    EXPECT_FLOAT_EQ(w.agent->speed, 3.0f);  // slower than its walk at this level
    EXPECT_EQ(w.State(), "Running");
    EXPECT_TRUE(w.voice->isPlaying());
    EXPECT_FALSE(w.warning->enabled());

    ASSERT_GE(w.StepUntil(KillerClown::Reach, 10), 0);
    EXPECT_TRUE(w.clown->isPlayerDead);
    EXPECT_EQ(w.State(), "ComboAttack_02");
    EXPECT_LE(Vector3::Distance(w.ClownAt(), w.player->transform().position()), 1.0f + 1e-4f);

    // The attack's timed events run the game over.
    w.Seconds(0.3f);
    EXPECT_TRUE(w.blood[0]->activeSelf());
    EXPECT_FALSE(w.blood[1]->activeSelf());
    w.Seconds(0.3f);
    EXPECT_TRUE(w.blood[1]->activeSelf());
    EXPECT_FALSE(w.controls->activeSelf());
    EXPECT_FALSE(w.gameOver->activeSelf());
    w.Seconds(0.5f);
    EXPECT_TRUE(w.gameOver->activeSelf());
    EXPECT_EQ(w.levelFailedCalls, 0);
    w.Seconds(0.5f);
    EXPECT_EQ(w.levelFailedCalls, 1);

    // Reach is final: the player walking away changes nothing, a respawn neither.
    w.player->transform().SetPosition(kIsland);
    w.clown->RespawnClown();
    w.Seconds(3);
    EXPECT_EQ(w.clown->CurrentState(), KillerClown::Reach);
    EXPECT_EQ(w.levelFailedCalls, 1);
}

TEST(KillerClownChase, AStandingPlayerWhosePositionIsTheMiddleOfItsBodyIsCaught) {
    // The kit puts the player's position in the middle of its capsule, 0.9 above the floor, while
    // the agent stops its stopping distance short of the point below it on the mesh.
    ClownWorld w;
    w.Step();
    w.PlaceAt(0);
    w.Step();
    w.player->transform().SetPosition(OnFloor(10) + Vector3{0, 0.9f, 0});
    ASSERT_GE(w.StepUntil(KillerClown::Reach, 10), 0);
    EXPECT_NEAR(w.ClownAt().x, 10 - w.agent->stoppingDistance, 0.05f);
}

TEST(KillerClownChase, ALostChaseResumesTheWaypointItWasHeadingFor) {
    ClownWorld w;
    w.Step();
    w.PlaceAt(0);
    w.Step(20);
    ASSERT_EQ(w.clown->currentWPIndex, 1);
    w.player->transform().SetPosition(OnFloor(w.ClownAt().x + 6));
    w.Step(10);
    ASSERT_EQ(w.clown->CurrentState(), KillerClown::Chase);
    w.player->transform().SetPosition(kIsland);
    w.Step();
    EXPECT_EQ(w.clown->CurrentState(), KillerClown::Idle);
    EXPECT_EQ(w.clown->currentWPIndex, 1);
    EXPECT_EQ(w.clown->target.Get(), w.clown->wP[1].Get());
    EXPECT_FLOAT_EQ(w.agent->speed, 3.5f);
    EXPECT_TRUE(w.warning->enabled());
    EXPECT_FALSE(w.voice->isPlaying());
    EXPECT_EQ(w.State(), "Walk");
    EXPECT_TRUE(Vector3::Approximately(w.agent->destination(), w.clown->wP[1]->position()));
}

TEST(KillerClownChase, TheCatchingFrameSetsDeathBeforeThePathTestAndTheScreamEndsAtItsWake) {
    ClownWorld w;
    w.Step();
    w.PlaceAt(0);
    w.Step();
    // Right beside the clown: the first chase frame is already the catching frame.
    w.player->transform().SetPosition(w.ClownAt() + Vector3{0.8f, 0, 0});
    w.Step();
    EXPECT_TRUE(w.clown->hasDetectedPlayer());
    EXPECT_TRUE(w.clown->isPlayerDead);
    EXPECT_EQ(w.State(), "ComboAttack_02");
    EXPECT_TRUE(w.voice->isPlaying());  // the scream's first pass runs untested
    // Its next wake sees the death and ends: silenced now, it stays silent.
    w.voice->Stop();
    w.Seconds(4.5f);
    EXPECT_FALSE(w.voice->isPlaying());
}

TEST(KillerClownChase, RegainingAChaseWithinTwoSecondsRunsASecondScreamRoutine) {
    ClownOptions o;
    o.screamLength = 0.5f;  // silent again before each wake
    ClownWorld w(o);
    w.Step();
    w.PlaceAt(0);
    w.Step();
    const Vector3 near = w.ClownAt() + Vector3{8, 0, 0};
    w.player->transform().SetPosition(near);
    w.Step();  // routine one: screams now, wakes every 2 s
    ASSERT_TRUE(w.voice->isPlaying());
    w.Seconds(0.5f);
    w.player->transform().SetPosition(kIsland);
    w.Step();  // the route frame stops the scream
    ASSERT_FALSE(w.voice->isPlaying());
    w.Seconds(0.5f);
    w.player->transform().SetPosition(w.ClownAt() + Vector3{8, 0, 0});
    w.Step();  // routine two: screams now (silent), wakes 2 s later
    ASSERT_EQ(w.clown->CurrentState(), KillerClown::Chase);
    EXPECT_TRUE(w.voice->isPlaying());
    // Keep the player ahead so the chase goes on without a catch.
    auto keepAway = [&](float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) {
            w.player->transform().SetPosition(w.ClownAt() + Vector3{8, 0, 0});
            w.Step();
        }
    };
    keepAway(1.0f);  // just past 2 s after routine one began
    EXPECT_TRUE(w.voice->isPlaying()) << "routine one screams again";
    keepAway(0.6f);
    EXPECT_FALSE(w.voice->isPlaying());
    keepAway(0.45f);  // just past 2 s after routine two began; routine one sleeps on

    EXPECT_TRUE(w.voice->isPlaying()) << "routine two screams on its own beat";
}

TEST(KillerClownGameOver, BadIndicesAndMissingPiecesAreReportedNotFatal) {
    ClownWorld w;
    w.Step();
    w.clown->ShowBlood(5);
    w.clown->ShowBlood(-1);
    EXPECT_FALSE(w.blood[0]->activeSelf());
    w.clown->PlayPlayerDeathAnim();
    nw::Objects::Destroy(w.level->sceneObject());
    w.Step();
    w.clown->LevelFailed();
    EXPECT_EQ(w.levelFailedCalls, 0);
}

}  // namespace
