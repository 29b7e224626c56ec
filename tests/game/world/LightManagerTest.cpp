// The player's light by difficulty level, and its switch for cinematics.
#include "engine/core/Engine.h"
#include "nw/Rendering.h"
#include "world/LightManager.h"

#include <gtest/gtest.h>

namespace {

// Fixture with one object that holds a Light and its LightManager; a frame has run before each
// test, so the manager has started.
class Lights : public ::testing::Test {
protected:
    nw::Engine engine;
    nw::Light* light = nullptr;
    LightManager* manager = nullptr;

    void SetUp() override {
        nw::SceneObject* o = nw::SceneObject::Create("PlayerLight");
        light = o->AddComponent<nw::Light>();
        // 0.5 and 7 occur nowhere in the difficulty table, so a light that was left alone can be
        // told from one that was set.
        light->intensity = 0.5f;
        light->range = 7;
        manager = o->AddComponent<LightManager>();
        engine.Step();
    }
};

TEST_F(Lights, EachDifficultyLevelSetsIntensityAndRange) {
    struct Case {
        int level;
        float intensity, range;
    };
    const Case cases[] = {{0, 1.8f, 45}, {1, 1.8f, 45}, {2, 1.8f, 36}, {3, 1.4f, 27}, {4, 1.4f, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Levels 0 and 1 give the same values. Without this reset, level 1 would pass even if it
        // changed nothing.
        light->intensity = 0.5f;
        light->range = 7;
        manager->SetLightLevel(c.level);
        EXPECT_FLOAT_EQ(light->intensity, c.intensity);
        EXPECT_FLOAT_EQ(light->range, c.range);
    }
}

TEST_F(Lights, LevelsOutsideTheTableLeaveTheLightUnchanged) {
    // 5 and -1 lie just past the two ends of the table, and 100 lies far outside it.
    for (int level : {5, -1, 100}) {
        manager->SetLightLevel(level);
        EXPECT_FLOAT_EQ(light->intensity, 0.5f);
        EXPECT_FLOAT_EQ(light->range, 7);
    }
}

TEST_F(Lights, TheLightIsHeldFromCreationSoAStartBeforeItsOwnFindsIt) {
    nw::SceneObject* o = nw::SceneObject::Create("Late");
    auto* late = o->AddComponent<nw::Light>();
    auto* m = o->AddComponent<LightManager>();
    // Level 4 brings the range to 18, which works here only if the manager has its light before
    // its start runs.
    m->SetLightLevel(4);  // before any frame, so before its start
    EXPECT_FLOAT_EQ(late->range, 18);
}

TEST_F(Lights, EnableLightSwitchesTheWholeObject) {
    // The switch acts on the object's active flag and not on the light component, so whatever else
    // sits on the object goes off with it.
    manager->EnableLight(false);
    EXPECT_FALSE(manager->sceneObject()->activeSelf());
    manager->EnableLight(true);
    EXPECT_TRUE(manager->sceneObject()->activeSelf());
}

}  // namespace
