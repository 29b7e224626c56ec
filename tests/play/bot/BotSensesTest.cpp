// The bot's senses give it only what a player has: writing, the exit and the clown are seen only
// in view and with nothing solid in between, writing only large enough to read and from its front,
// and the clown's sounds only as loudness and balance. Each sense is shown not to pass a wall.
#include "play/bot/BotSenses.h"

#include "engine/core/Engine.h"
#include "enemies/KillerClown.h"
#include "levels/LevelExit.h"
#include "nw/Audio.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/TextMesh.h"
#include "nw/Transform.h"
#include "nw/UI.h"

#include <gtest/gtest.h>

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
    EXPECT_NEAR(Hear(ear, right, {0, 1.6f, 0.5f}, 0.8f).loudness, 0.8f, 1e-4f) << "full volume within a metre";
    EXPECT_FALSE(Hear(ear, right, {0, 1.6f, 500}, 1).heard);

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
    EXPECT_LT(warned.loudness, 0.2f);
}

}  // namespace
