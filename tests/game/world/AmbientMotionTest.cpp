// Props that move, drift and face the camera; lights that flicker, always or only with the hat
// man under them; the portal camera's view.
#include "engine/core/Engine.h"
#include "nw/Quaternion.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "world/BillBoard.h"
#include "world/Move.h"
#include "world/PortalCamera.h"
#include "world/QT_LightBlink.h"
#include "world/QT_LightBlinkTrigger.h"
#include "world/fly.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using nw::Vector3;

// Make sets up an object while it is inactive and then activates it, and the tests step frames and
// read its transform or its light. Most behaviours here are checked by how much changes per frame,
// so the step counts are part of the expected values. Make is static and uses whichever engine is
// current, which lets one test run its cases in engines of their own.
class Ambient : public ::testing::Test {
protected:
    nw::Engine engine;  // 60 frames a second

    // An object configured before its creation hook runs, as scene data is.
    template <typename T>
    static T* Make(const char* name, Vector3 at, const std::function<void(nw::SceneObject&, T&)>& configure = {}) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        // Position and fields are set while the object is inactive, so a component that records
        // its starting state on creation finds the configured one.
        o->SetActive(false);
        o->transform().SetPosition(at);
        T* c = o->AddComponent<T>();
        if (configure) configure(*o, *c);
        o->SetActive(true);
        return c;
    }
};

TEST_F(Ambient, MoverClosesAHundredthOfTheWayEachFrameAndCyclesItsPoints) {
    auto* mover = Make<Move>("Cart", {0, 0, 0}, [](nw::SceneObject&, Move& m) {
        m.points = {{10, 0, 0}, {10, 0, 10}};
        m.orients = {{0, 90, 0}, {0, 180, 0}};
        m.accuracy = 0.01f;
    });
    // A hundredth of the 10 units to the first point is 0.1.
    engine.Step();  // the start, then the first step
    EXPECT_NEAR(mover->transform().position().x, 0.1f, 1e-5) << "a fixed fraction per frame, not per second";
    // The distance left shrinks to 0.99 of itself each frame, so it takes about 459 frames to get
    // from 10 to under 0.1. The first point lies at z = 0, so a z above 1 can come only from
    // heading for the second.
    engine.Step(1000);
    // Reached the first point (squared distance below 0.01) and turned on towards the second.
    EXPECT_GT(mover->transform().position().z, 1);

    auto* still = Make<Move>("Still", {0, 0, 0}, [](nw::SceneObject&, Move& m) {
        m.points = {{1, 0, 0}};
        m.orients = {{0, 45, 0}};
        m.accuracy = 0;  // never reached: it keeps easing towards the first point
    });
    engine.Step(2000);
    EXPECT_NEAR(still->transform().position().x, 1, 1e-3);
    EXPECT_NEAR(still->transform().eulerAngles().y, 45, 0.5);

    auto* empty = Make<Move>("Empty", {3, 0, 0});
    engine.Step(5);
    EXPECT_EQ(empty->transform().position(), Vector3(3, 0, 0)) << "no points, no motion";
}

TEST_F(Ambient, DrifterAndBillboard) {
    // A yaw of 90 degrees points the object's forward axis along +x, so drifting backwards goes
    // towards -x: ten frames of 0.4 make -4.
    auto* drifter = Make<fly>("Bat", {0, 0, 0}, [](nw::SceneObject& o, fly&) { o.transform().SetEulerAngles({0, 90, 0}); });
    engine.Step(10);
    EXPECT_NEAR(drifter->transform().position().x, -4, 1e-4) << "0.4 a frame backwards along its own axes";

    nw::SceneObject* cam = nw::SceneObject::Create("Camera");
    // Nothing hands the sprite its camera; the tagged object is what the scene offers for it to
    // find.
    cam->SetTag("MainCamera");
    cam->AddComponent<nw::Camera>();
    cam->transform().SetEulerAngles({0, 30, 0});
    auto* sprite = Make<BillBoard>("Sprite", {5, 0, 5});
    engine.Step();
    // The sprite copies the camera's direction and does not turn towards its position. Seen from
    // the camera at the origin it lies at 45 degrees, yet it ends up facing along the camera's 30.
    EXPECT_NEAR(Vector3::Distance(sprite->transform().forward(), cam->transform().forward()), 0, 1e-4);
}

TEST_F(Ambient, BlinkingLightTakesANewIntensityAfterEachPauseUntilSwitchedOff) {
    auto* blink = Make<QT_LightBlink>("Lamp", {0, 0, 0}, [](nw::SceneObject& o, QT_LightBlink&) { o.AddComponent<nw::Light>(); });
    auto* light = blink->GetComponent<nw::Light>();
    // A set keeps distinct intensities, so its size counts how many different values appeared over
    // the 20 frames.
    std::set<float> seen;
    for (int i = 0; i < 20; ++i) {
        engine.Step();
        EXPECT_GE(light->intensity, 0);
        EXPECT_LE(light->intensity, 4);
        seen.insert(light->intensity);
    }
    EXPECT_GT(seen.size(), 10u) << "nearly every frame with the defaults";
    blink->BlinkOn = false;
    // The value is read before stepping on, so the later comparison shows that switching off keeps
    // the last intensity and does not restore the first.
    const float frozen = light->intensity;
    engine.Step(10);
    EXPECT_EQ(light->intensity, frozen);
}

TEST_F(Ambient, TriggeredFlickerOnlyWithTheHatManUnderTheLightAndNear) {
    // Flicker needs the hat man strictly between 0 and 3 below the light, and near it. In the
    // first case he is 10 - 7.1 = 2.9 below and about 19.2 away in a straight line. In each of the
    // others one condition fails, with two of them exactly at the height limits.
    struct {
        const char* where;
        Vector3 hatMan;  // the light hangs at (0, 10, 0)
        bool flickers;
    } cases[] = {{"2.9 below, 19 away", {19, 7.1f, 0}, true},
                 {"exactly 3 below", {0, 7, 0}, false},
                 {"at the same height", {5, 10, 0}, false},
                 {"2 below, 20 away", {20, 8, 0}, false},
                 {"above the light", {0, 11, 0}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A new engine per case keeps an earlier lamp or hat man out of the scene. The objects
        // made after it belong to it, which is why fresh is stepped and not the fixture's engine.
        nw::Engine fresh;
        // The trigger is given no reference to this object, so the name has to stay as the trigger
        // expects it.
        nw::SceneObject* hatMan = nw::SceneObject::Create("ScenepieceHatman");
        hatMan->transform().SetPosition(c.hatMan);
        auto* trigger = Make<QT_LightBlinkTrigger>("Lamp", {0, 10, 0}, [](nw::SceneObject& o, QT_LightBlinkTrigger&) {
            o.AddComponent<nw::Light>()->intensity = 2.5f;
        });
        auto* light = trigger->GetComponent<nw::Light>();
        bool changed = false;
        for (int i = 0; i < 10; ++i) {
            fresh.Step();
            // The flag stays set once a different value has been seen, so a flicker that happens
            // to pass through 2.5 on some frame does not hide the others.
            changed |= light->intensity != 2.5f;
        }
        EXPECT_EQ(changed, c.flickers);
        hatMan->SetActive(false);  // gone: its own intensity again
        fresh.Step();
        EXPECT_EQ(light->intensity, 2.5f);
    }
}

TEST_F(Ambient, PortalCameraKeepsTheOffsetAndTurnsByTheAngleBetweenThePortals) {
    nw::SceneObject* player = nw::SceneObject::Create("Player");
    player->SetTag("MainCamera");
    player->AddComponent<nw::Camera>();
    player->transform().SetPosition({1, 2, 3});
    nw::SceneObject* a = nw::SceneObject::Create("PortalA");
    a->transform().SetPosition({10, 0, 0});
    nw::SceneObject* b = nw::SceneObject::Create("PortalB");
    b->transform().SetPosition({0, 0, 20});
    auto* view = Make<PortalCamera>("PortalView", {0, 0, 0}, [&](nw::SceneObject&, PortalCamera& p) {
        p.portal = &a->transform();
        p.otherPortal = &b->transform();
    });
    engine.Step();
    // The view takes the player's offset from the other portal and adds it to its own portal: (1,
    // 2, 3) - (0, 0, 20) + (10, 0, 0) = (11, 2, -17).
    EXPECT_EQ(view->transform().position(), Vector3(11, 2, -17));
    EXPECT_NEAR(Vector3::Distance(view->transform().forward(), player->transform().forward()), 0, 1e-4)
        << "portals facing the same way keep the player's direction";

    // The angle between the portals has no sign, so -90 counts as 90. The player's forward (0, 0,
    // 1) is turned by a yaw of +90 and becomes (1, 0, 0).
    b->transform().SetEulerAngles({0, -90, 0});  // 90 degrees apart, either way round
    engine.Step();
    EXPECT_NEAR(Vector3::Distance(view->transform().forward(), {1, 0, 0}), 0, 1e-4);
}

}  // namespace
