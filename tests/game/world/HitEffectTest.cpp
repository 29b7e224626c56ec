// A burst where an object hits something: the copy of the effect starts where the hit was, not
// where copies are made, and is gone 3 seconds later.
#include "tests/engine/TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Objects.h"
#include "nw/ParticleBurst.h"
#include "nw/Scenes.h"
#include "nw/Transform.h"
#include "world/hitfx.h"

#include <gtest/gtest.h>

namespace {

TEST(HitEffect, TheBurstStartsWhereTheObjectHitAndIsGoneThreeSecondsLater) {
    nw::test::TestContent content;
    content.WriteSceneList({{"Room", "scenes/Room.json"}});
    // Switched off in its template, as an effect that sets off on its switch-on is kept.
    content.Write("fx/burst.json", R"({"template": true, "objects": [{"name": "Burst", "active": false,
        "components": [{"class": "ParticleBurst", "fields": {"count": 8, "speed": 0, "gravity": 0, "lifetime": 2}}]}]})");
    content.Write("scenes/Room.json", nw::test::SceneFile({
        R"({"name": "Floor", "position": [4, -0.5, 7], "components": [{"class": "BoxCollider", "fields": {"size": [4, 1, 4]}}]})",
        R"({"name": "Panel", "position": [4, 3, 7], "components": [{"class": "Rigidbody", "fields": {"isKinematic": true}},
            {"class": "BoxCollider", "fields": {"size": [0.5, 0.1, 0.5]}},
            {"class": "hitfx", "fields": {"explosion": {"asset": "fx/burst.json"}}}]})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError err;
    ASSERT_TRUE(engine.content().LoadSceneList(&err)) << err.ToString();
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    engine.Step(2);
    EXPECT_EQ(nw::Objects::Find("Burst", true), nullptr) << "nothing hit yet";

    nw::Objects::Find("Panel")->transform().SetPosition({4, 0.02, 7});
    engine.Step(3);
    nw::SceneObject* burst = nw::Objects::Find("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(nw::Vector3::Distance(burst->transform().position(), {4, 0.02, 7}), 1e-4f);
    const auto& sparks = burst->GetComponent<nw::ParticleBurst>()->particles();
    ASSERT_EQ(sparks.size(), 8u);
    EXPECT_LT(nw::Vector3::Distance(sparks.front().position, {4, 0.02, 7}), 1e-4f) << "the sparks start at the hit";

    engine.Step(185);  // 3 seconds at 60 frames a second, and a frame for the deferred removal
    EXPECT_EQ(nw::Objects::Find("Burst", true), nullptr);
}

}  // namespace
