// The bot's senses give it only what a player has: writing, the exit and the clown are seen only
// in view and with nothing solid in between, writing only large enough to read and from its front,
// and the clown's sounds only as loudness and balance. Each sense is shown not to pass a wall.
#include "play/bot/BotSenses.h"

#include "engine/core/Engine.h"
#include "enemies/KillerClown.h"
#include "levels/LevelExit.h"
#include "world/Door.h"
#include "world/OpenDoor.h"
#include "nw/FirstPersonKit.h"
#include "nw/NavAgent.h"
#include "nw/Audio.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/TextMesh.h"
#include "nw/Transform.h"
#include "nw/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using nw::Vector3;
using namespace nw::bot;

// An eye at the origin looking north (+z), and a wall across the way 4 m ahead that can be taken away.
class BotSenses : public testing::Test {
protected:
    void SetUp() override {
        nw::Screen::SetResolution(1280, 720);
        nw::SceneObject* eye = nw::SceneObject::Create("Eye");
        eye->transform().SetPosition({0, 1.6f, 0});
        camera_ = eye->AddComponent<nw::Camera>();
        nw::SceneObject* wall = nw::SceneObject::Create("Wall");
        wall->transform().SetPosition({0, 1.5f, 4});
        wall_ = wall->AddComponent<nw::BoxCollider>();
        wall_->size = {6, 3, 0.2f};
    }
    void WallDown() { wall_->SetEnabled(false); }

    nw::TextMesh* Writing(const std::string& text, Vector3 at, float yaw = 0, float characterSize = 0.35f) {
        nw::SceneObject* o = nw::SceneObject::Create("Writing");
        o->transform().SetPosition(at);
        o->transform().SetRotation(nw::Quaternion::Euler(0, yaw, 0));
        auto* t = o->AddComponent<nw::TextMesh>();
        t->text = text;
        t->characterSize = characterSize;
        t->fontSize = 48;
        return t;
    }
    std::vector<std::string> Read() {
        std::vector<std::string> codes;
        ReadWalls(camera_, codes);
        return codes;
    }

    nw::Engine engine_{nw::EngineOptions{.headless = true}};
    nw::Camera* camera_ = nullptr;
    nw::BoxCollider* wall_ = nullptr;
};

TEST_F(BotSenses, WritingIsReadInViewLegibleFromItsFrontAndNotThroughAWall) {
    // Writing faces its -z: at yaw 0 it faces the eye, 7 m ahead, behind the wall.
    Writing("Code: 4711", {0, 1.6f, 7}, 0);
    EXPECT_TRUE(Read().empty()) << "read through the wall";
    WallDown();
    EXPECT_EQ(Read(), std::vector<std::string>{"4711"});

    // The same writing turned away, behind the eye, or too small to make out at that distance.
    Writing("2580", {1, 1.6f, 7}, 180);
    Writing("1234", {0, 1.6f, -1.5f}, 180);
    Writing("9999", {-1, 1.6f, 7}, 0, 0.05f);
    EXPECT_EQ(Read(), std::vector<std::string>{"4711"});
}

TEST_F(BotSenses, TheExitAndTheClownAreSeenOnlyWithNothingInBetween) {
    nw::SceneObject* exit = nw::SceneObject::Create("Exit");
    exit->transform().SetPosition({0, 0, 8});
    exit->AddComponent<nw::BoxCollider>()->isTrigger = true;
    exit->AddComponent<LevelExit>();
    nw::SceneObject* body = nw::SceneObject::Create("KillerClown");
    body->transform().SetPosition({1, 0, 9});
    body->AddComponent<nw::CapsuleCollider>();
    body->AddComponent<KillerClown>();

    EXPECT_FALSE(SeeExit(camera_).has_value());
    EXPECT_FALSE(LookForClown(camera_).seen);
    WallDown();
    ASSERT_TRUE(SeeExit(camera_).has_value());
    EXPECT_FLOAT_EQ(SeeExit(camera_)->z, 8);
    const ClownSighting seen = LookForClown(camera_);
    ASSERT_TRUE(seen.seen);
    EXPECT_FLOAT_EQ(seen.position.x, 1);
    // Out of sight range, or behind the eye: not seen either.
    EXPECT_FALSE(LookForClown(camera_, 5).seen);
    body->transform().SetPosition({0, 0, -6});
    EXPECT_FALSE(LookForClown(camera_).seen);
}

TEST_F(BotSenses, TheClownIsHeardAsLoudnessAndBalanceOnly) {
    // Ears at the eye, right towards +x. A sound passes the wall (this mixer has no occlusion),
    // but what arrives is how loud and which side, the same wherever on that circle it stands.
    const Vector3 ear{0, 1.6f, 0}, right{1, 0, 0};
    const ClownSound ahead = Hear(ear, right, {0, 1.6f, 10}, 1);
    EXPECT_TRUE(ahead.heard);
    EXPECT_NEAR(ahead.loudness, 0.1f, 1e-4f);
    EXPECT_NEAR(ahead.balance, 0, 1e-4f);
    const ClownSound behind = Hear(ear, right, {0, 1.6f, -10}, 1);
    EXPECT_NEAR(behind.loudness, ahead.loudness, 1e-5f) << "front and back sound alike";
    EXPECT_NEAR(behind.balance, ahead.balance, 1e-5f);
    EXPECT_NEAR(Hear(ear, right, {5, 1.6f, 0}, 1).balance, 1, 1e-4f);
    EXPECT_NEAR(Hear(ear, right, {-5, 1.6f, 0}, 1).balance, -1, 1e-4f);
    EXPECT_FALSE(Hear(ear, right, {0, 1.6f, 500}, 1).heard);

    // As loud as authored within the source's reference distance, then falling off inversely
    // with the distance, as the mixer plays it: the scream carries 14 m at full loudness.
    struct Case {
        float distance, volume, minDistance, loudness;
    };
    for (const Case c : {Case{0.5f, 0.8f, 1, 0.8f}, Case{4, 1, 1, 0.25f}, Case{10, 1, 14, 1}, Case{28, 1, 14, 0.5f},
                         Case{56, 0.6f, 14, 0.15f}, Case{0.001f, 1, 0, 1}, Case{2, 1, 0, 0.005f}, Case{600, 1, 1000, 1}})
        EXPECT_NEAR(Hear(ear, right, {0, 1.6f, c.distance}, c.volume, c.minDistance).loudness, c.loudness, 1e-4f)
            << c.distance << " m from a source of volume " << c.volume << " and reference distance " << c.minDistance;

    // The clown's own sound: nothing while silent; while its warning plays, heard through the wall.
    nw::SceneObject* body = nw::SceneObject::Create("KillerClown");
    body->transform().SetPosition({0, 0, 10});
    body->AddComponent<nw::AudioSource>()->playOnAwake = false;
    auto* clown = body->AddComponent<KillerClown>();
    nw::SceneObject* warning = nw::SceneObject::Create("Warning", &body->transform());
    auto* voice = warning->AddComponent<nw::AudioSource>();
    clown->WarningAudioSource = voice;
    EXPECT_FALSE(ListenForClown(camera_).heard);
    nw::AudioClip clip;
    clip.length = 5;
    voice->clip = &clip;
    voice->spatialBlend = 1;
    voice->loop = true;
    voice->Play();
    const ClownSound warned = ListenForClown(camera_);
    EXPECT_TRUE(warned.heard);
    EXPECT_FALSE(warned.screaming);
    EXPECT_NEAR(warned.loudness, 1 / std::hypot(10.0f, 1.6f), 1e-4f);
    // The ears are the audio listener's wherever the mixer has it, not the camera's.
    nw::SceneObject* ears = nw::SceneObject::Create("Ears");
    ears->transform().SetPosition({0, 0, 12});
    ears->AddComponent<nw::AudioListener>();
    EXPECT_NEAR(ListenForClown(camera_).loudness, 0.5f, 1e-4f);
    // Its scream carries as far as its source's reference distance at full loudness.
    ears->transform().SetPosition({0, 0, -3});
    auto* scream = body->GetComponent<nw::AudioSource>();
    scream->clip = &clip;
    scream->spatialBlend = 1;
    scream->minDistance = 14;
    scream->Play();
    const ClownSound screamed = ListenForClown(camera_);
    EXPECT_TRUE(screamed.screaming);
    EXPECT_NEAR(screamed.loudness, 1, 1e-4f);
}

TEST_F(BotSenses, DoorsAndTheirBoltsAreSeenOnlyWithNothingInBetween) {
    // A shut door 7 m ahead, behind the wall, its way running east-west; a bolt on its near face.
    nw::SceneObject* door = nw::SceneObject::Create("Door");
    door->transform().SetPosition({0, 1.25f, 7});
    door->AddComponent<OpenDoor>();
    door->AddComponent<nw::BoxCollider>()->size = {2, 2.5f, 0.1f};
    door->AddComponent<nw::NavMeshObstacle>()->size = {2, 3, 0.6f};
    nw::SceneObject* bolt = nw::SceneObject::Create("Bolt", &door->transform());
    bolt->transform().SetLocalPosition({0.6f, 0, -0.15f});
    bolt->AddComponent<nw::BoxCollider>()->size = {0.2f, 0.1f, 0.1f};
    auto* fitting = bolt->AddComponent<nw::fps::Interactable>();
    fitting->prompt = kBoltPrompt;
    fitting->promptAgain = kUnboltPrompt;
    // One more behind the eye, never in view.
    nw::SceneObject* behind = nw::SceneObject::Create("Behind");
    behind->transform().SetPosition({0, 1.25f, -5});
    behind->AddComponent<OpenDoor>();

    std::vector<SeenDoor> doors;
    LookAtDoors(camera_, doors, 1, 14, 8);
    EXPECT_TRUE(doors.empty()) << "seen through the wall";
    WallDown();
    LookAtDoors(camera_, doors, 2, 14, 6);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0].door.Get(), door);
    EXPECT_TRUE(doors[0].closed);
    EXPECT_NEAR(doors[0].at.z, 7, 1e-3f);
    EXPECT_NEAR(std::fabs(doors[0].across.z), 1, 1e-3f) << "across the way is north-south";
    EXPECT_FALSE(doors[0].bolt) << "a bolt made out 7 m off";
    // From near enough the bolt is made out, on the door's near side.
    LookAtDoors(camera_, doors, 3, 14, 8);
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0].bolt.Get(), bolt);
    EXPECT_LT(doors[0].boltSide * doors[0].across.z, 0) << "the bolt is on the side facing the eye";
    // Opened while seen, the memory follows; out of sight it keeps what it last saw.
    door->GetComponent<OpenDoor>()->open = true;
    LookAtDoors(camera_, doors, 4);
    EXPECT_FALSE(doors[0].closed);
    wall_->SetEnabled(true);
    door->GetComponent<OpenDoor>()->open = false;
    LookAtDoors(camera_, doors, 5);
    EXPECT_FALSE(doors[0].closed);
    EXPECT_EQ(doors[0].seenAt, 4);
}

TEST_F(BotSenses, ABoltSeenOnAnOpenLeafIsPlacedWhereTheShutLeafWillHaveIt) {
    WallDown();
    // A door 3 m ahead across the way (its way runs east-west), its leaf swung open by 90 degrees
    // on its hinge; the bolt on the leaf's +x face, which shut faces south (towards the eye).
    nw::SceneObject* door = nw::SceneObject::Create("Door");
    door->transform().SetPosition({0, 1.25f, 3});
    door->transform().SetRotation(nw::Quaternion::Euler(0, 90, 0));
    door->AddComponent<Door>()->isClosed = false;
    door->AddComponent<nw::NavMeshObstacle>()->size = {0.6f, 3, 2};
    nw::SceneObject* leaf = nw::SceneObject::Create("Panel", &door->transform());
    leaf->transform().SetLocalPosition({0, 0, -0.95f});
    leaf->transform().SetLocalRotation(nw::Quaternion::Euler(0, -90, 0));
    nw::SceneObject* bolt = nw::SceneObject::Create("Bolt", &leaf->transform());
    bolt->transform().SetLocalPosition({0.2f, 0.3f, 1.65f});
    bolt->AddComponent<nw::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    bolt->AddComponent<nw::fps::Interactable>()->prompt = kBoltPrompt;

    std::vector<SeenDoor> doors;
    LookAtDoors(camera_, doors, 1);
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_TRUE(doors[0].bolt);
    ASSERT_TRUE(doors[0].boltAimKnown);
    // Shut, the leaf lies along the way: the bolt 0.7 m along it from the way's middle, 0.2 m south.
    const Vector3 shut = door->transform().TransformPoint(Vector3{0.2f, 0.3f, 0.7f});
    EXPECT_NEAR((doors[0].boltAim - shut).Magnitude(), 0, 1e-3f);
    EXPECT_GT(doors[0].boltSide * doors[0].across.z * (shut.z - 3), 0) << "the bolt's side is the south one";
}

}  // namespace
