// Navigation agents on a level's mesh: walking to a destination at their speed, stopping short by
// the stopping distance, partial and impossible destinations, teleports, and the console's
// move / expect-near commands.
#include "TestContent.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationService.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using nw::NavMeshAgent;
using nw::NavMeshPathStatus;
using nw::Vector3;

float Ground(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavAgents : public ::testing::Test {
protected:
    nw::Engine engine;
    nw::SceneObject* floor = nullptr;
    nw::SceneObject* agentObject = nullptr;
    NavMeshAgent* agent = nullptr;

    void SetUp() override {
        floor = nw::SceneObject::Create("Floor");
        auto* surface = floor->AddComponent<nw::NavMeshSurface>();
        // Island A: 10 x 10 with its top at y = 0. Island B, 4 units away, cannot be walked to.
        surface->boxes.push_back({.center = {5, -0.5f, 5}, .size = {10, 1, 10}});
        surface->boxes.push_back({.center = {19, -0.5f, 5}, .size = {8, 1, 10}});
        nw::NavMeshQueries::MarkDirty();
        agentObject = nw::SceneObject::Create("Agent");
        agentObject->transform().SetPosition({1, 0, 1});
        agent = agentObject->AddComponent<NavMeshAgent>();
    }

    // Steps until the agent stops (or the time runs out); returns the seconds it walked.
    float WalkUntilStopped(float limit = 20) {
        float t = 0;
        engine.Step();
        while (t < limit && agent->velocity().SqrMagnitude() > 0) {
            engine.Step();
            t += 1.0f / 60;
        }
        return t;
    }
};

TEST_F(NavAgents, WalksToTheDestinationAndStopsByTheStoppingDistance) {
    const Vector3 goal{8, 0, 8};
    for (float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        agent->Warp({1, 0, 1});
        agent->stoppingDistance = stopping;
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(agent->remainingDistance(), Ground({1, 0, 1}, goal), 0.05f);

        WalkUntilStopped();
        const Vector3 at = agentObject->transform().position();
        EXPECT_NEAR(Ground(at, goal), stopping, 0.05f);
        EXPECT_LE(agent->remainingDistance(), stopping + 0.01f);
        EXPECT_EQ(agent->velocity(), Vector3{});
        EXPECT_NEAR(at.y, 0, 0.15f);  // on the mesh surface
        // Facing the way it walked (towards +x +z).
        EXPECT_GT(Vector3::Dot(agentObject->transform().forward(), Vector3{1, 0, 1}.Normalized()), 0.9f);
    }
}

TEST_F(NavAgents, SpeedAndAccelerationBoundProgress) {
    agent->speed = 2;
    agent->acceleration = 4;
    agent->autoBraking = false;
    ASSERT_TRUE(agent->SetDestination({9, 0, 1}));
    engine.Step(30);  // half a second: speeding up all the way, at most 0.5 units covered
    const float early = Ground(agentObject->transform().position(), {1, 0, 1});
    EXPECT_GT(early, 0.3f);
    EXPECT_LE(early, 0.5f + 0.05f);
    engine.Step(60);  // one more second, at top speed after the first 0.5 s: at most 2 more units
    const float later = Ground(agentObject->transform().position(), {1, 0, 1});
    EXPECT_LE(later - early, 2.0f + 0.05f);
    EXPECT_NEAR(agent->velocity().Magnitude(), 2.0f, 1e-3f);
    // Stopped: the path stays, the agent stands.
    agent->isStopped = true;
    engine.Step(10);
    EXPECT_EQ(agent->velocity(), Vector3{});
    EXPECT_NEAR(Ground(agentObject->transform().position(), {1, 0, 1}), later, 1e-4f);
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavAgents, AnUnreachableIslandGivesAPartialPathWalkedToItsEnd) {
    ASSERT_TRUE(agent->SetDestination({19, 0, 5}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(agent->hasPath());
    WalkUntilStopped();
    const Vector3 at = agentObject->transform().position();
    EXPECT_LT(at.x, 10.0f);   // still on island A
    EXPECT_GT(at.x, 8.5f);    // at its edge nearest the target
}

TEST_F(NavAgents, ImpossibleDestinationsFailAndLeaveTheAgentStanding) {
    const float inf = std::numeric_limits<float>::infinity();
    for (Vector3 target : {Vector3{5, 50, 5}, Vector3{inf, inf, inf}, Vector3{200, 0, 200}}) {
        SCOPED_TRACE(target.x);
        ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
        EXPECT_FALSE(agent->SetDestination(target));
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_EQ(agent->remainingDistance(), 0.0f);
        const Vector3 before = agentObject->transform().position();
        engine.Step(10);
        EXPECT_EQ(agentObject->transform().position(), before);
    }
}

TEST_F(NavAgents, DisabledAgentsRefusePathsAndWarpMovesTheirObject) {
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({8, 0, 8}));
    EXPECT_FALSE(agent->isOnNavMesh());
    nw::NavMeshPath path;
    EXPECT_FALSE(agent->CalculatePath({8, 0, 8}, path));
    // Teleport while off, the clown's respawn: move, then switch back on.
    EXPECT_TRUE(agent->Warp({3, 0, 7}));
    EXPECT_EQ(agentObject->transform().position(), (Vector3{3, 0, 7}));
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Ground(agent->path().corners.front(), {3, 0, 7}), 1e-3f);

    // A warp of an enabled agent drops its path; so does moving its object from outside.
    EXPECT_TRUE(agent->Warp({2, 0, 2}));
    EXPECT_FALSE(agent->hasPath());
    ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
    agentObject->transform().SetPosition({6, 0, 2});
    engine.Step();
    EXPECT_LT(Ground(agentObject->transform().position(), {6, 0, 2}), 0.2f);  // walked on from there
    EXPECT_TRUE(agent->hasPath());
    // Off the mesh entirely: not on it, and no destination.
    EXPECT_FALSE(agent->Warp({50, 0, 50}));
    EXPECT_FALSE(agent->SetDestination({8, 0, 8}));
}

TEST_F(NavAgents, QueriesMissWithoutASurfaceAndFollowSurfaceChanges) {
    nw::NavMeshHit hit;
    ASSERT_TRUE(nw::NavMeshQueries::SamplePosition({4, 1, 4}, hit, 2, nw::AllAreas));
    EXPECT_LT(Ground(hit.position, {4, 0, 4}), 1e-3f);

    floor->SetActive(false);  // the level's only surface goes: no mesh at all
    EXPECT_FALSE(nw::NavMeshQueries::SamplePosition({4, 1, 4}, hit, 2, nw::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.distance));
    nw::NavMeshPath path;
    path.corners = {{1, 1, 1}};
    EXPECT_FALSE(nw::NavMeshQueries::CalculatePath({1, 0, 1}, {8, 0, 8}, nw::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->SetDestination({8, 0, 8}));

    floor->SetActive(true);
    EXPECT_TRUE(agent->SetDestination({8, 0, 8}));
}

TEST_F(NavAgents, BadSurfaceGeometryIsReportedAndMeansNoMesh) {
    auto* surface = floor->GetComponent<nw::NavMeshSurface>();
    surface->vertices = {{0, 0, 0}, {0, 0, 1}};
    surface->triangles = {0, 1, 7};  // index past the vertices
    nw::NavMeshQueries::MarkDirty();
    EXPECT_EQ(nw::NavMeshQueries::Current(), nullptr);
    auto* service = nw::nav::NavigationService::Current();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->lastBuildError().empty());
    EXPECT_FALSE(agent->SetDestination({8, 0, 8}));
}

TEST_F(NavAgents, ConsoleMovesObjectsWarpsAgentsAndChecksPlaces) {
    std::ostringstream out, err;
    nw::Console console(engine, out, err);
    ASSERT_TRUE(agent->SetDestination({8, 0, 8}));
    EXPECT_EQ(console.RunLine("move /Agent 3 0 6"), nw::kConsoleOk) << err.str();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(console.RunLine("expect-near /Agent 3 0 6 0.2"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(console.RunLine("move /Floor 0 -1 0"), nw::kConsoleOk) << err.str();
    EXPECT_EQ(floor->transform().position(), (Vector3{0, -1, 0}));
    EXPECT_EQ(console.RunLine("expect-near /Agent 9 0 9 1"), nw::kConsoleExpectFailed);
    EXPECT_NE(err.str().find("away"), std::string::npos);
    EXPECT_EQ(console.RunLine("expect-near /Agent 3 0 6 -1"), nw::kConsoleBadInput);
    EXPECT_EQ(console.RunLine("move /Agent 3 zero 6"), nw::kConsoleBadInput);
    EXPECT_EQ(console.RunLine("move /Nobody 1 2 3"), nw::kConsoleBadInput);
}

}  // namespace


namespace {

TEST(NavAgentScenes, ASceneFilesSurfaceBuildsBetweenFramesAndItsAgentWalks) {
    nw::test::TestContent content;
    content.WriteSceneList({{"Level", "scenes/Level.json"}});
    content.Write("scenes/Level.json", nw::test::SceneFile({
        R"({"name": "Floor", "position": [10, 0, 0], "components": [{"class": "NavMeshSurface", "fields": {
              "boxes": [{"center": [5, -0.5, 5], "size": [10, 1, 10]}], "agentRadius": 0.3, "cellSize": 0.1}}]})",
        R"({"name": "Clown", "position": [11, 0, 1], "components": [{"class": "NavMeshAgent", "fields": {
              "speed": 5, "stoppingDistance": 1}}]})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError listError;
    ASSERT_TRUE(engine.content().LoadSceneList(&listError)) << listError.ToString();
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    engine.Step();
    auto* clown = nw::Objects::Find("Clown")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(clown->SetDestination({18, 0, 8}));  // the floor moved with its object
    engine.Step(180);  // 8.9 units at 5 per second, speeding up and braking at 8 per second squared
    EXPECT_NEAR(Ground(clown->transform().position(), {18, 0, 8}), 1.0f, 0.05f);
}

}  // namespace
