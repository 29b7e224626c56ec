// Contact reports and queries of the physics world. Every report goes into one log and whole
// sequences are compared, so a report that comes twice, late, to the wrong side or not at all shows.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using nw::Vector3;
using Log = std::vector<std::string>;
Log g_contacts;

// Logs "object:Report:other" for every contact report its object hears.
class PhContactProbe : public nw::Component {
    NW_COMPONENT(PhContactProbe, nw::Component)
public:
    void OnTriggerEnter(nw::Collider& o) override { Note("TriggerEnter", o.name()); }
    void OnTriggerStay(nw::Collider& o) override { Note("TriggerStay", o.name()); }
    void OnTriggerExit(nw::Collider& o) override { Note("TriggerExit", o.name()); }
    void OnCollisionEnter(const nw::Collision& c) override { Note("CollisionEnter", c.gameObject->name()); }
    void OnCollisionStay(const nw::Collision& c) override { Note("CollisionStay", c.gameObject->name()); }
    void OnCollisionExit(const nw::Collision& c) override { Note("CollisionExit", c.gameObject->name()); }

private:
    void Note(const char* what, const std::string& other) { g_contacts.push_back(name() + ":" + what + ":" + other); }
};
NW_REGISTER(PhContactProbe)

// Keeps the first collision it hears.
class PhCollisionGrab : public nw::Component {
    NW_COMPONENT(PhCollisionGrab, nw::Component)
public:
    nw::Collision seen;
    int count = 0;
    void OnCollisionEnter(const nw::Collision& c) override {
        if (count++ == 0) seen = c;
    }
};
NW_REGISTER(PhCollisionGrab)

// Switches its own volume off at the first entry, as one-shot trigger volumes do.
class PhOneShotVolume : public nw::Component {
    NW_COMPONENT(PhOneShotVolume, nw::Component)
public:
    void OnTriggerEnter(nw::Collider&) override { GetComponent<nw::Collider>()->SetEnabled(false); }
};
NW_REGISTER(PhOneShotVolume)

nw::EngineOptions FiftyFps() {
    nw::EngineOptions o;
    o.fps = 50;
    return o;
}

class Physics : public ::testing::Test {
protected:
    // 50 frames a second: exactly one physics step per frame.
    nw::Engine engine{FiftyFps()};

    void SetUp() override { g_contacts.clear(); }

    nw::SceneObject* Make(const std::string& name, Vector3 at, nw::Transform* parent = nullptr) {
        nw::SceneObject* o = nw::SceneObject::Create(name, parent);
        o->transform().SetPosition(at);
        return o;
    }
    nw::BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
        auto* c = Make(name, at)->AddComponent<nw::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    nw::SphereCollider* Sphere(const std::string& name, Vector3 at, float radius, bool trigger = false) {
        auto* c = Make(name, at)->AddComponent<nw::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    nw::CapsuleCollider* Capsule(const std::string& name, Vector3 at, float radius, float height, int dir) {
        auto* c = Make(name, at)->AddComponent<nw::CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = dir;
        return c;
    }
    static void Probe(nw::Component* c) { c->sceneObject()->AddComponent<PhContactProbe>(); }
    Log Frame() {
        g_contacts.clear();
        engine.Step();
        return g_contacts;
    }
};

TEST_F(Physics, TriggerEntersStaysAndExitsOnBothSides) {
    auto* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
    auto* ball = Sphere("ball", {5, 0, 0}, 0.5f);
    Probe(volume);
    Probe(ball);
    EXPECT_EQ(Frame(), Log{});
    ball->transform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball", "ball:TriggerEnter:volume"}));
    EXPECT_EQ(Frame(), (Log{"volume:TriggerStay:ball", "ball:TriggerStay:volume"}));
    EXPECT_EQ(Frame(), (Log{"volume:TriggerStay:ball", "ball:TriggerStay:volume"}));
    ball->transform().SetPosition({1.6f, 0, 0});  // surfaces 0.1 apart
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball", "ball:TriggerExit:volume"}));
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(Physics, TriggerOrSolidPairRulesDecideTheReport) {
    struct Case {
        bool aTrigger, bTrigger, aBody, bBody;
        const char* expected;  // what a hears on entering, or "" for nothing
    };
    const Case cases[] = {
        {true, false, false, false, "a:TriggerEnter:b"},  // a trigger needs no rigid body
        {true, true, false, false, "a:TriggerEnter:b"},
        {false, true, true, false, "a:TriggerEnter:b"},   // a trigger wins over a body
        {false, false, false, false, ""},                 // two static solids: silent
        {false, false, true, false, "a:CollisionEnter:b"},
        {false, false, false, true, "a:CollisionEnter:b"},
        {false, false, true, true, "a:CollisionEnter:b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aTrigger << c.bTrigger << c.aBody << c.bBody);
        auto* a = Box("a", {0, 0, 0}, {1, 1, 1}, c.aTrigger);
        auto* b = Box("b", {0.5f, 0, 0}, {1, 1, 1}, c.bTrigger);
        if (c.aBody) a->sceneObject()->AddComponent<nw::Rigidbody>();
        if (c.bBody) b->sceneObject()->AddComponent<nw::Rigidbody>();
        Probe(a);
        Log frame = Frame();
        Log expected;
        if (*c.expected) expected.push_back(c.expected);
        std::erase_if(frame, [](const std::string& s) { return s.rfind("a:", 0) != 0; });
        EXPECT_EQ(frame, expected);
        nw::Objects::Destroy(a->sceneObject());
        nw::Objects::Destroy(b->sceneObject());
        engine.Step();
    }
}

TEST_F(Physics, CollisionNamesTheOtherSideAndATouchingPoint) {
    auto* wall = Box("wall", {0, 0, 0}, {2, 2, 2});
    auto* ball = Sphere("ball", {1.4f, 0, 0}, 0.5f);
    ball->sceneObject()->AddComponent<nw::Rigidbody>();
    auto* grab = wall->sceneObject()->AddComponent<PhCollisionGrab>();
    engine.Step();
    ASSERT_EQ(grab->count, 1);
    EXPECT_EQ(grab->seen.collider, ball);
    EXPECT_EQ(grab->seen.gameObject, ball->sceneObject());
    EXPECT_EQ(grab->seen.rigidbody, ball->attachedRigidbody());
    // Within the overlap, between the ball's nearest surface (x = 0.9) and the wall face (x = 1).
    EXPECT_GE(grab->seen.point.x, 0.9f - 1e-4f);
    EXPECT_LE(grab->seen.point.x, 1.0f + 1e-4f);
    EXPECT_NEAR(grab->seen.point.y, 0.0f, 1e-3f);
}

TEST_F(Physics, LeavingTheWorldEndsContactsWithAnExit) {
    auto* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
    auto* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    Probe(volume);
    Probe(ball);
    Frame();
    // A switched-off collider: both objects are still active and both hear the exit.
    ball->SetEnabled(false);
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball", "ball:TriggerExit:volume"}));
    EXPECT_EQ(Frame(), Log{});
    ball->SetEnabled(true);
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball", "ball:TriggerEnter:volume"}));
    // A deactivated object: only the side still active hears it.
    ball->sceneObject()->SetActive(false);
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball"}));
    ball->sceneObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball", "ball:TriggerEnter:volume"}));
    // One marked for destruction is out of the world at once: only the other side hears the exit.
    nw::Objects::Destroy(ball->sceneObject());
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball"}));
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(Physics, AHandlerSwitchingOffItsOwnVolumeGetsItsExitNextStep) {
    auto* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
    volume->sceneObject()->AddComponent<PhOneShotVolume>();
    Probe(volume);
    auto* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    Probe(ball);
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball", "ball:TriggerEnter:volume"}));
    EXPECT_FALSE(volume->enabled());
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball", "ball:TriggerExit:volume"}));
}

TEST_F(Physics, ReportsComeInAFixedOrder) {
    // Exits first, then enters, each in creation order, whatever order things moved in.
    auto* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe(volume);
    auto* a = Sphere("a", {0, 0, 0}, 0.2f);
    auto* b = Sphere("b", {10, 0, 0}, 0.2f);
    auto* c = Sphere("c", {10, 0, 0}, 0.2f);
    Frame();
    c->transform().SetPosition({0.5f, 0, 0});
    b->transform().SetPosition({-0.5f, 0, 0});
    a->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:a", "volume:TriggerEnter:b", "volume:TriggerEnter:c"}));
}

TEST_F(Physics, TheBodysObjectHearsItsChildColliders) {
    nw::SceneObject* body = Make("body", {0, 0, 0});
    body->AddComponent<nw::Rigidbody>();
    body->AddComponent<PhContactProbe>();
    nw::SceneObject* hand = Make("hand", {0, 0, 0}, &body->transform());
    hand->AddComponent<nw::SphereCollider>()->radius = 0.3f;
    hand->AddComponent<PhContactProbe>();
    Box("crate", {0.5f, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Frame(), (Log{"hand:CollisionEnter:crate", "body:CollisionEnter:crate"}));
}

TEST_F(Physics, RotatedBoxesOverlapByShapeNotByBounds) {
    auto* diamond = Box("diamond", {0, 0, 0}, {1, 1, 1}, true);
    diamond->transform().SetEulerAngles({0, 45, 0});
    Probe(diamond);
    auto* pebble = Box("pebble", {0.6f, 0, 0.6f}, {0.4f, 0.4f, 0.4f});
    // Their world bounds overlap, the boxes themselves do not.
    ASSERT_TRUE(diamond->bounds().Intersects(pebble->bounds()));
    EXPECT_EQ(Frame(), Log{});
    pebble->transform().SetPosition({0.4f, 0, 0.4f});
    EXPECT_EQ(Frame(), (Log{"diamond:TriggerEnter:pebble"}));
}

// Shapes are kept between steps; every way a collider's pose or body can change is still seen.
TEST_F(Physics, KeptShapesFollowEveryChange) {
    auto* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
    Probe(volume);
    nw::SceneObject* cart = Make("cart", {10, 0, 0});
    auto* ball = Sphere("ball", {10, 0, 0}, 0.5f);
    ball->transform().SetParent(&cart->transform());
    EXPECT_EQ(Frame(), Log{});
    // Moved with its parent.
    cart->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball"}));
    // Taken off the parent without keeping its world place: back at its local position.
    ball->transform().SetParent(nullptr, false);
    ball->transform().SetLocalPosition({10, 0, 0});
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball"}));
    // Scaled up until it reaches the volume.
    ball->transform().SetLocalScale({20, 20, 20});
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball"}));
    // A field changed in place, announced.
    ball->transform().SetLocalScale({1, 1, 1});
    Frame();
    ball->radius = 9.5f;
    ball->FieldsChanged();
    EXPECT_EQ(Frame(), (Log{"volume:TriggerEnter:ball"}));
    // The volume itself moves away.
    volume->transform().SetPosition({50, 0, 0});
    EXPECT_EQ(Frame(), (Log{"volume:TriggerExit:ball"}));
}

TEST_F(Physics, ARigidBodyAddedOrRemovedLaterStartsOrEndsCollisions) {
    auto* wall = Box("wall", {0, 0, 0}, {2, 2, 2});
    Probe(wall);
    nw::SceneObject* holder = Make("holder", {0, 0, 0});
    nw::SceneObject* crate = Make("crate", {1.2f, 0, 0}, &holder->transform());
    crate->AddComponent<nw::BoxCollider>();
    EXPECT_EQ(Frame(), Log{}) << "two static solids are silent";
    nw::Rigidbody* body = holder->AddComponent<nw::Rigidbody>();
    EXPECT_EQ(Frame(), (Log{"wall:CollisionEnter:crate"}));
    EXPECT_EQ(Frame(), (Log{"wall:CollisionStay:crate"}));
    nw::Objects::Destroy(body);
    engine.Step();  // the body goes at the end of this frame
    EXPECT_EQ(Frame(), (Log{"wall:CollisionExit:crate"}));
}

TEST_F(Physics, AStepRecomputesOnlyWhatMoved) {
    for (int i = 0; i < 200; ++i) Box("wall" + std::to_string(i), {i * 2.0f, 0, 0}, {1, 3, 1});
    auto* volume = Box("volume", {0, 0, 0}, {1, 1, 1}, true);
    Probe(volume);
    auto* walker = Sphere("walker", {1, 5, 0}, 0.4f);
    nw::PhysicsWorld* world = nw::PhysicsWorld::Current();
    engine.Step();
    EXPECT_EQ(world->recomputedLastStep(), 202u) << "every collider is read once";
    engine.Step();
    EXPECT_EQ(world->recomputedLastStep(), 0u);
    walker->sceneObject()->AddComponent<nw::Rigidbody>();
    for (int step = 0; step < 3; ++step) {
        walker->transform().Translate({0.5f, 0, 0});
        engine.Step();
        EXPECT_EQ(world->recomputedLastStep(), 1u);
    }
    // The volume keeps hearing the wall it was placed over, though neither moves.
    EXPECT_EQ(Frame(), (Log{"volume:TriggerStay:wall0"}));
}

// Before the first step every query scans every collider; afterwards it goes through the grid,
// where colliders much bigger than a cell sit in coarser cells (or, bigger still, meet every
// query). Both must give the same answers, on either side of the origin.
TEST_F(Physics, QueriesThroughTheGridFindWhatAScanOfEveryColliderFinds) {
    // Enough small boxes for cells of a few metres: the walls and the slab then cover too many of
    // them for the fine grid, and the floor too many even for the coarse one.
    for (int i = 0; i < 900; ++i) Box("small" + std::to_string(i), {(i % 30) * 2.0f - 30, 0.5f, (i / 30) * 2.0f - 30}, {1, 1, 1});
    struct Large {
        const char* name;
        Vector3 at, size;
    } large[] = {{"wallAlongX", {-4, 5, -33}, {100, 10, 0.3f}},      {"wallAlongZ", {-33, 5, 0}, {0.3f, 10, 100}},
                 {"wallFarNegative", {-70, 5, -66}, {100, 10, 0.3f}}, {"slab", {12, 6, 14}, {40, 0.5f, 40}},
                 {"floor", {0, -0.5f, 0}, {400, 1, 400}}};
    for (const Large& l : large) Box(l.name, l.at, l.size);
    Sphere("ball", {25, 3, 25}, 6);
    auto answers = [] {
        std::vector<std::string> out;
        const Vector3 directions[] = {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {-1, -0.2f, 0.7f}, {0.3f, 0.1f, 1}};
        for (float x = -80; x <= 40; x += 7.5f)
            for (float z = -75; z <= 40; z += 9.5f)
                for (const Vector3& d : directions) {
                    nw::RaycastHit hit;
                    std::string line = nw::Physics::Raycast({x, 2, z}, d, hit, 90) ? hit.collider->name() : "-";
                    for (const nw::RaycastHit& h : nw::Physics::RaycastAll({x, 2, z}, d, 90)) line += " " + h.collider->name();
                    for (nw::Collider* c : nw::Physics::OverlapSphere({x, 1, z}, 4)) line += " o:" + c->name();
                    out.push_back(line);
                }
        return out;
    };
    const std::vector<std::string> scanned = answers();
    engine.Step();
    EXPECT_EQ(answers(), scanned);
    EXPECT_GT(std::count_if(scanned.begin(), scanned.end(), [](const std::string& l) { return l.find("wallFarNegative") != std::string::npos; }), 0);
}

TEST_F(Physics, RayHitsTheNearestOfBoxSphereAndCapsule) {
    auto* capsule = Capsule("capsule", {9, 0, 0}, 0.5f, 3, 1);
    auto* sphere = Sphere("sphere", {6, 0, 0}, 1);
    auto* box = Box("box", {3, 0, 0}, {1, 1, 1});
    nw::RaycastHit hit;
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(hit.normal, {-1, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(hit.point, {2.5f, 0, 0}));

    box->SetEnabled(false);
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit));  // the direction need not be unit
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);

    sphere->SetEnabled(false);
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    // Straight down onto its rounded top (the inner segment ends at y = +-1).
    ASSERT_TRUE(nw::Physics::Raycast({9, 10, 0.3f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 10 - (1 + 0.4f), 1e-4f);
    EXPECT_FALSE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 8.4f));
    EXPECT_FALSE(nw::Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
}

TEST_F(Physics, RayHonoursLayersTriggersAndStartsInside) {
    auto* near = Box("near", {2, 0, 0}, {1, 1, 1});
    near->sceneObject()->SetLayer(8);
    auto* far = Box("far", {6, 0, 0}, {1, 1, 1});
    auto* volume = Box("volume", {1, 0, 0}, {0.5f, 4, 4}, true);
    nw::RaycastHit hit;
    // Triggers are skipped unless asked for, or unless the global setting says so.
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, near);
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, nw::Physics::Infinity, nw::Layers::AllLayers,
                                     nw::QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, volume);
    nw::Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, volume);
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, -1, nw::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, near);
    nw::Physics::SetQueriesHitTriggers(false);

    // Layer 8 masked out: the ray passes to the far box; only layer 8: the near one alone.
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, ~nw::Layers::Mask(8)));
    EXPECT_EQ(hit.collider, far);
    ASSERT_TRUE(nw::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, nw::Layers::Mask(8)));
    EXPECT_EQ(hit.collider, near);
    EXPECT_FALSE(nw::Physics::Raycast({4, 0, 0}, {-1, 0, 0}, hit, 100, nw::Layers::Mask(0)));

    // A ray from inside the near box sees past it.
    ASSERT_TRUE(nw::Physics::Raycast({2, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_EQ(nw::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 2u);
}

TEST_F(Physics, RayMeetsARotatedAndScaledBox) {
    // 4 long on x, turned a quarter about y: it now runs along z.
    auto* plank = Box("plank", {0, 0, 0}, {4, 1, 1});
    plank->transform().SetEulerAngles({0, 90, 0});
    nw::RaycastHit hit;
    ASSERT_TRUE(nw::Physics::Raycast({-5, 0, 1.5f}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(hit.normal, {-1, 0, 0}));
    EXPECT_FALSE(nw::Physics::Raycast({-5, 0, 2.5f}, {1, 0, 0}, hit));

    // A unit cube turned 45 degrees and scaled 2 through its parent meets the ray at its edge.
    nw::SceneObject* parent = Make("parent", {10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    nw::SceneObject* cube = Make("cube", {10, 0, 0}, &parent->transform());
    cube->transform().SetEulerAngles({0, 45, 0});
    cube->AddComponent<nw::BoxCollider>();
    plank->SetEnabled(false);
    ASSERT_TRUE(nw::Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
}

TEST_F(Physics, OverlapSphereFindsTouchingShapesOnTheMask) {
    auto* a = Box("a", {1.4f, 0, 0}, {1, 1, 1});
    auto* b = Capsule("b", {0, 0, 1.2f}, 0.3f, 2, 0);  // along x, 0.9 from the centre
    auto* c = Sphere("c", {0, -3, 0}, 0.5f);
    c->sceneObject()->SetLayer(3);
    EXPECT_EQ(nw::Physics::OverlapSphere({0, 0, 0}, 1), (std::vector<nw::Collider*>{a, b}));
    EXPECT_EQ(nw::Physics::OverlapSphere({0, 0, 0}, 3), (std::vector<nw::Collider*>{a, b, c}));
    EXPECT_EQ(nw::Physics::OverlapSphere({0, 0, 0}, 3, nw::Layers::Mask(3)), (std::vector<nw::Collider*>{c}));
    EXPECT_TRUE(nw::Physics::OverlapSphere({0, 0, 0}, 0.8f).empty());
}

TEST_F(Physics, HugeAndNonFinitePositionsMeetNothingAndSpoilNoOtherPair) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
    auto* ball = Sphere("ball", {0.5f, 0, 0}, 0.5f);
    Probe(volume);
    Sphere("far", {3e38f, -3e38f, 3e38f}, 0.5f);
    Sphere("nan", {nan, 0, 0}, 0.5f);
    Sphere("inf", {inf, -inf, 0}, 0.5f);
    Box("huge", {0, 0, 0}, {1e30f, 1e30f, 1e30f});  // covers every cell of the grid
    Probe(ball);
    const Log first = Frame();
    EXPECT_NE(std::find(first.begin(), first.end(), "volume:TriggerEnter:ball"), first.end());
    for (const std::string& report : first) {
        EXPECT_EQ(report.find("nan"), std::string::npos) << report;
        EXPECT_EQ(report.find("inf"), std::string::npos) << report;
        EXPECT_EQ(report.find("far"), std::string::npos) << report;
    }
}

}  // namespace
