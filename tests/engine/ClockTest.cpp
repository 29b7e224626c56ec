// The fixed physics step under extreme time scales: a frame owes the physics steps a bounded
// amount of scaled time, so no time scale can keep a frame from ending.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Objects.h"
#include "nw/Time.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class ClStepCounter : public nw::Component {
    NW_COMPONENT(ClStepCounter, nw::Component)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
NW_REGISTER(ClStepCounter)

TEST(Clock, PhysicsStepsPerFrameAreBoundedWhateverTheTimeScale) {
    struct Case {
        float timeScale;
        int minSteps, maxSteps;  // over 10 frames at 50 frames a second, after the first
    } cases[] = {
        {1, 10, 10},     // one step a frame, as ever
        {10, 100, 100},  // ten a frame: still within the allowance
        {1e30f, 160, 170},
        {std::numeric_limits<float>::max(), 160, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        nw::Engine engine(nw::test::AtFps(50));
        auto* counter = nw::SceneObject::Create("Counter")->AddComponent<ClStepCounter>();
        engine.Step();
        nw::Time::SetTimeScale(c.timeScale);
        counter->steps = 0;
        engine.Step(10);
        EXPECT_GE(counter->steps, c.minSteps);
        EXPECT_LE(counter->steps, c.maxSteps);
    }
}

TEST(Clock, ANonFiniteFrameRateFallsBackToSixty) {
    for (double fps : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0, -5.0}) {
        SCOPED_TRACE(fps);
        nw::Engine engine(nw::test::AtFps(fps));
        EXPECT_DOUBLE_EQ(engine.clock().frameDuration(), 1.0 / 60);
    }
}

}  // namespace
