// The candle and fireplace puzzles, the animator-driven door and the self-swinging door.
#include "engine/core/Engine.h"
#include "nw/Animation.h"
#include "nw/Objects.h"
#include "nw/Transform.h"
#include "world/Candle.h"
#include "world/Door.h"
#include "world/Drawer.h"
#include "world/FirePlace.h"
#include "world/OpenDoor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using nw::Vector3;

// Shares an engine and a success counter; each test hooks its own puzzle's event to the counter.
class Puzzles : public ::testing::Test {
protected:
    nw::Engine engine;
    int successes = 0;
};

TEST_F(Puzzles, CandleFiresOnlyWhenTheLevelChecksWithBothPlaced) {
    auto* candle = nw::SceneObject::Create("Candle")->AddComponent<Candle>();
    candle->onSuccess.AddListener([this] { ++successes; });
    candle->PlaceSpider();
    EXPECT_EQ(successes, 0);  // placing never checks
    // Only the spider is placed, so this check fails and must leave the count at 0.
    candle->Action();
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(candle->isSpiderPlaced());
    EXPECT_FALSE(candle->isRatPlaced());
    candle->PlaceRat();
    EXPECT_EQ(successes, 0);
    candle->Action();
    candle->Action();
    EXPECT_EQ(successes, 2);  // every check with both placed fires again
}

TEST_F(Puzzles, FirePlaceChecksOnEveryLightingAndFiresAgainWhenRelit) {
    auto* fire = nw::SceneObject::Create("Fire")->AddComponent<FirePlace>();
    fire->onSuccessEvent.AddListener([this] { ++successes; });
    fire->FireCandle2();
    EXPECT_EQ(successes, 0);
    fire->FireCandle1();
    EXPECT_EQ(successes, 1);
    // The first success came from lighting the second candle. Lighting one again and calling
    // Action each run the check once more, which makes 3.
    fire->FireCandle1();
    fire->Action();
    EXPECT_EQ(successes, 3);
}

TEST_F(Puzzles, DoorsAndDrawersDriveTheirAnimatorsIsClosed) {
    for (bool drawer : {false, true}) {
        SCOPED_TRACE(drawer ? "Drawer" : "Door");
        nw::SceneObject* o = nw::SceneObject::Create("Door");
        auto* animator = o->AddComponent<nw::Animator>();
        // The Drawer is used through a Door pointer, so both passes of the loop run the same
        // checks.
        Door* door = drawer ? o->AddComponent<Drawer>() : o->AddComponent<Door>();
        EXPECT_TRUE(door->isClosed);
        // No frame has run yet, so the change is kept in isClosed alone, and the start hands it to
        // the animator.
        door->Open();  // before its start: the flag only
        EXPECT_FALSE(door->isClosed);
        engine.Step();
        EXPECT_EQ(door->animator().Get(), animator);
        EXPECT_FALSE(animator->GetBool("isClosed"));  // the start passes the flag on
        door->Close();
        EXPECT_TRUE(door->isClosed);
        EXPECT_TRUE(animator->GetBool("isClosed"));
        door->Open();
        EXPECT_FALSE(animator->GetBool("isClosed"));
    }
}

// Fixture with one OpenDoor; no frame has run yet, so a test can still turn the door before its
// start.
class Doors : public ::testing::Test {
protected:
    nw::Engine engine;  // 60 frames a second
    OpenDoor* door = nullptr;

    void SetUp() override { door = nw::SceneObject::Create("Door")->AddComponent<OpenDoor>(); }
    Vector3 Angles() const { return door->transform().eulerAngles(); }
    // Signed yaw in (-180, 180].
    float Yaw() const { return std::remainder(Angles().y, 360.0f); }
};

TEST_F(Doors, OpenDoorTurnsMinusNinetyAboutTheVerticalAndBack) {
    engine.Step();
    EXPECT_TRUE(Vector3::Approximately(door->openRot(), {0, -90, 0}));
    door->open = true;
    float previous = 0;
    // Each frame covers 5 percent of what is left, so after 30 frames about 19 of the 90 degrees
    // remain and the yaw is still falling in each one.
    for (int i = 0; i < 30; ++i) {
        engine.Step();
        float yaw = Yaw();
        EXPECT_LT(yaw, previous) << "frame " << i;  // always on its way, never the long way round
        previous = yaw;
    }
    // A share of the remaining way gets ever closer without a fixed arrival frame, hence the long
    // run and the small tolerance.
    engine.Step(300);
    EXPECT_NEAR(Yaw(), -90, 0.01f);
    EXPECT_NEAR(std::remainder(Angles().x, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(Angles().z, 360.0f), 0, 1e-3f);
    door->open = false;
    engine.Step(300);
    EXPECT_NEAR(Yaw(), 0, 0.01f);
}

TEST_F(Doors, OpenDoorCoversAShareOfTheRemainingWayEachFrame) {
    // The door is turned before its first frame, so its start takes 30 as the closed yaw, and the
    // open one becomes 30 - 90 = -60.
    door->transform().SetEulerAngles({0, 30, 0});
    engine.Step();
    EXPECT_TRUE(Vector3::Approximately(door->openRot(), {0, -60, 0}));
    door->open = true;
    // The first frame moves 90 x 0.05 = 4.5 degrees, which brings the yaw from 30 to 25.5.
    engine.Step();
    // 90 degrees to go, a share of 1/60 s x 3 of it.
    EXPECT_NEAR(Yaw(), 30 - 90 * (3.0f / 60), 0.01f);
    engine.Step(400);
    EXPECT_NEAR(Yaw(), -60, 0.01f);
    EXPECT_NEAR(std::remainder(Angles().z, 360.0f), 0, 1e-3f);
}

}  // namespace
