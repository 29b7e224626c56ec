// The first-person player's capsule against a small set of colliders: floors, steps, walls at an
// angle, a thin wall, a ceiling and trigger volumes, walked with the same input the window feeds.
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleQueries.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Physics.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using nw::Vector3;

class Walking : public ::testing::Test {
protected:
    nw::Engine engine;
    nw::SceneObject* player = nullptr;

    void SetUp() override {
        engine.CreateScene("Walk");
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        player = nw::fps::CreatePlayer();
        player->GetComponent<nw::Rigidbody>()->useGravity = true;
        Place({0, 0.9f, 0});
    }
    void TearDown() override { nw::Input::Current().Clear(); }

    nw::BoxCollider* Box(const char* name, Vector3 at, Vector3 size, float yaw = 0, bool trigger = false) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({0, yaw, 0});
        auto* c = o->AddComponent<nw::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    nw::fps::FPSPlayer& fps() { return *player->GetComponent<nw::fps::FPSPlayer>(); }
    Vector3 At() const { return player->transform().position(); }
    void Place(Vector3 p) {
        fps().Teleport(p);
        engine.Step(3);  // settle on the floor
    }
    // Holds W for the given seconds of 60 fps frames, facing along +z.
    void Walk(float seconds) {
        nw::Input::Current().SetKey("w", true);
        engine.Step(static_cast<int>(std::lround(seconds * 60)));
        nw::Input::Current().SetKey("w", false);
        engine.Step();
    }
};

TEST_F(Walking, StandsOnTheFloorAndWalksAtItsSpeed) {
    EXPECT_NEAR(At().y, 0.9f, 1e-3f);
    EXPECT_TRUE(fps().isGrounded());
    Walk(1);
    EXPECT_NEAR(At().z, 4.0f, 0.1f);
    EXPECT_NEAR(At().x, 0.0f, 1e-4f);
    EXPECT_NEAR(At().y, 0.9f, 1e-3f);
}

TEST_F(Walking, FallsWithGravityAndLands) {
    fps().Teleport({0, 5.9f, 0});
    engine.Step(15);  // a quarter second: 20/2 * 0.25^2 = 0.6 down
    EXPECT_NEAR(At().y, 5.9f - 0.625f, 0.05f);
    EXPECT_FALSE(fps().isGrounded());
    engine.Step(60);
    EXPECT_NEAR(At().y, 0.9f, 1e-3f);
    EXPECT_TRUE(fps().isGrounded());
    EXPECT_GE(fps().verticalSpeed, -0.5f);  // the landing took the speed away
}

TEST_F(Walking, ClimbsStepsUpToTheStepOffsetAndNoHigher) {
    struct Case {
        float height;
        bool climbed;
    } cases[] = {{0.1f, true}, {0.28f, true}, {0.45f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        nw::BoxCollider* step = Box("Step", {0, c.height * 0.5f, 3}, {4, c.height, 2});
        Place({0, 0.9f, 0});
        Walk(1);
        if (c.climbed) {
            EXPECT_NEAR(At().y, 0.9f + c.height, 0.01f);
            EXPECT_NEAR(At().z, 4.0f, 0.15f);
        } else {
            EXPECT_NEAR(At().y, 0.9f, 0.01f);
            EXPECT_NEAR(At().z, 2.0f - 0.4f, 0.01f);  // against the step's face
        }
        step->sceneObject()->SetActive(false);
    }
}

TEST_F(Walking, SlidesAlongAWallAtAnAngle) {
    // A wall turned 45 degrees across the way: walking into it carries the player along it.
    Box("Wall", {0, 1.5f, 3}, {10, 3, 0.5f}, 45);
    Walk(1.5f);
    const Vector3 p = At();
    EXPECT_LT(p.x, -0.5f);  // carried sideways along the wall, away from its nearer end
    // Never inside: the capsule's centre stays a radius clear of the wall's face.
    const Vector3 normal{-std::sqrt(0.5f), 0, -std::sqrt(0.5f)};  // the face towards the start
    const float clearance = Vector3::Dot(p - Vector3{0, 1.5f, 3}, normal) - 0.25f;
    EXPECT_GE(clearance, 0.4f - 1e-3f);
}

TEST_F(Walking, AFastPlayerDoesNotPassThroughAThinWall) {
    Box("Thin", {0, 1.5f, 2}, {10, 3, 0.05f});
    fps().moveSpeed = 60;  // a metre a frame
    Walk(0.5f);
    EXPECT_NEAR(At().z, 2.0f - 0.025f - 0.4f, 0.01f);
}

TEST_F(Walking, TriggerVolumesDoNotBlock) {
    Box("Volume", {0, 1, 2}, {4, 2, 1}, 0, true);
    Walk(1);
    EXPECT_NEAR(At().z, 4.0f, 0.1f);
}

TEST_F(Walking, ACeilingStopsTheRise) {
    Box("Ceiling", {0, 2.5f, 0}, {4, 1, 4});
    fps().verticalSpeed = 10;
    engine.Step(10);
    EXPECT_LE(At().y, 2.0f - 0.9f + 1e-3f);
    EXPECT_LE(fps().verticalSpeed, 0.0f);
}

TEST_F(Walking, ALockedPlayerDoesNotWalkButStillFalls) {
    nw::fps::Kit().DisablePlayer();
    Walk(1);
    EXPECT_NEAR(At().z, 0.0f, 1e-4f);
    fps().Teleport({0, 3, 0});
    engine.Step(60);
    EXPECT_NEAR(At().y, 0.9f, 1e-3f);
}

// The way out of each shape, for a capsule from (0, 0.5, 0) to (0, 1.5, 0) of radius 0.4 (its foot
// at 0.1).
TEST(CapsulePenetration, PointsOutOfTheShapeByTheOverlap) {
    const nw::physics::Capsule capsule{{0, 0.5f, 0}, {0, 1.5f, 0}, 0.4f};
    auto box = [](Vector3 c, Vector3 half) {
        nw::WorldShape s;
        s.kind = nw::ShapeKind::Box;
        s.center = c;
        s.halfExtents = half;
        return s;
    };
    auto sphere = [](Vector3 c, float r) {
        nw::WorldShape s;
        s.kind = nw::ShapeKind::Sphere;
        s.center = c;
        s.radius = r;
        return s;
    };
    struct Case {
        const char* what;
        nw::WorldShape shape;
        bool overlaps;
        Vector3 normal;
        float depth;
    } cases[] = {
        {"floor above the foot", box({0, -0.1f, 0}, {5, 0.5f, 5}), true, {0, 1, 0}, 0.3f},
        {"floor under the foot", box({0, -0.5f, 0}, {5, 0.5f, 5}), false, {}, 0},
        {"wall to the right", box({0.6f, 1, 0}, {0.25f, 2, 5}), true, {-1, 0, 0}, 0.05f},
        {"wall out of reach", box({0.7f, 1, 0}, {0.25f, 2, 5}), false, {}, 0},
        {"segment sunk into a box", box({0, 0, 0}, {5, 0.7f, 5}), true, {0, 1, 0}, 0.6f},
        {"sphere in front", sphere({0, 1, 0.7f}, 0.5f), true, {0, 0, -1}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nw::physics::Penetration p;
        ASSERT_EQ(nw::physics::CapsulePenetration(capsule, c.shape, p), c.overlaps);
        if (!c.overlaps) continue;
        EXPECT_NEAR(p.depth, c.depth, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(p.normal, c.normal), 0.0f, 1e-4f);
    }
}

}  // namespace
