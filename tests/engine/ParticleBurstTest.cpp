// The effect templates' spark burst: how many, where they go, when they are gone.
#include "engine/core/Engine.h"
#include "nw/ParticleBurst.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

namespace {

TEST(ParticleBurst, FliesOutFallsAndIsGoneAfterItsLifetimeAndStartsAgainWhenSwitchedOn) {
    nw::Engine engine;  // 60 frames a second
    nw::SceneObject* o = nw::SceneObject::Create("Burst");
    // Switched off while the component is added and set up, because the burst starts on activation
    // and has to see these values.
    o->SetActive(false);
    o->transform().SetPosition({1, 2, 3});
    auto* burst = o->AddComponent<nw::ParticleBurst>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    burst->gravity = 10;
    o->SetActive(true);
    // The particles are there as soon as the object is switched on, before any frame has run.
    ASSERT_EQ(burst->particles().size(), 10u);
    for (const auto& p : burst->particles()) {
        EXPECT_FLOAT_EQ(p.position.y, 2) << "all start at the object";
        EXPECT_LE(p.velocity.Magnitude(), burst->speed + 1e-4f);
    }
    const float startY = burst->particles()[0].velocity.y;
    engine.Step(15);
    // 15 frames at 60 a second are 0.25 s, which is a speed change of 2.5 and half of the 0.5 s
    // lifetime.
    EXPECT_NEAR(burst->particles()[0].velocity.y, startY - 10 * 0.25f, 1e-3) << "gravity pulls them down";
    EXPECT_NEAR(burst->currentColor().a, 0.5f, 0.05f) << "half-way faded";
    // Makes 31 frames, about 0.517 s, so the age is clearly past the lifetime and not right on it.
    engine.Step(16);
    EXPECT_TRUE(burst->particles().empty());

    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(burst->particles().size(), 10u);
    EXPECT_FLOAT_EQ(burst->age(), 0);

    burst->count = -4;  // bad data: no particles, no crash
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(burst->particles().empty());
}

}  // namespace
