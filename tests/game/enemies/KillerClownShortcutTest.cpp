// The clown's chase test skips planning a path where none could be short enough. Over the first
// level's whole plan, from several places, at the three chase distances of the difficulty levels,
// it answers exactly what planning the path every time answers.
#include "enemies/KillerClown.h"
#include "engine/core/Engine.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using nw::Vector3;

// The answer from a full path query, as the chase test gave it before the shortcut, and the
// length of that path when it is complete (infinity otherwise).
bool PlannedAnswer(const nw::NavMeshAgent& agent, Vector3 goal, float chaseDistance, float* completeLength) {
    *completeLength = std::numeric_limits<float>::infinity();
    nw::NavMeshPath path;
    if (!agent.CalculatePath(goal, path)) return false;
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    if (path.status == nw::NavMeshPathStatus::PathComplete) *completeLength = length;
    return path.status != nw::NavMeshPathStatus::PathPartial && length <= chaseDistance;
}

TEST(KillerClownSensing, SkippingHopelessPathQueriesNeverChangesTheAnswer) {
    nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
    nw::Prefs().DeleteAll();
    nw::Prefs().SetInt("difficultyLevel", 4);
    nw::LoadError e;
    ASSERT_TRUE(engine.content().LoadSceneList(&e)) << e.ToString();
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("Gameplay"), &error)) << error;
    engine.Step(2);
    auto* clown = nw::Objects::FindObjectOfType<KillerClown>();
    nw::SceneObject* player = nw::Objects::FindWithTag("Player");
    ASSERT_TRUE(clown && player);
    nw::NavMeshAgent* agent = clown->agent().Get();
    ASSERT_NE(agent, nullptr);
    clown->SetEnabled(false);  // asked directly, never stepped

    // The start room, the corridor, the nurse station and the hall's waypoints.
    const Vector3 clownSpots[] = {{0, 0.1f, 3}, {11, 0.1f, 3}, {13, 0.1f, -3}, {23, 0.1f, -3}, {31, 0.1f, 7}};
    int skipped = 0, chased = 0, cases = 0;
    for (float chaseDistance : {14.0f, 18.0f, 23.0f}) {
        clown->chaseDistance = chaseDistance;
        for (Vector3 spot : clownSpots) {
            agent->Warp(spot);
            // The player's position is the middle of its body; the grid runs past the walls too.
            for (float x = -5; x <= 36; x += 1.25f)
                for (float z = -12; z <= 12; z += 1.25f) {
                    const Vector3 at{x, 1, z};
                    player->transform().SetPosition(at);
                    float planned = 0;
                    const bool expected = PlannedAnswer(*agent, at, chaseDistance, &planned);
                    // The length without the corners is the planned path's, to the bit, wherever
                    // the chase distance lets a path be planned.
                    if (planned <= chaseDistance) {
                        ASSERT_EQ(agent->CompletePathLengthWithin(at, chaseDistance), planned)
                            << "player at (" << x << ", " << z << ")";
                    }
                    skipped += agent->PathLengthLowerBound(at) > chaseDistance;
                    chased += expected;
                    ++cases;
                    ASSERT_EQ(clown->CanChasePlayer(), expected)
                        << "clown at (" << spot.x << ", " << spot.z << "), player at (" << x << ", " << z
                        << "), chase distance " << chaseDistance;
                }
        }
    }
    // Both answers and the shortcut itself are well represented.
    EXPECT_GT(chased, cases / 20);
    EXPECT_GT(skipped, cases / 4);
}

}  // namespace
