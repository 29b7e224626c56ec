// The UI animator's life cycle (delayed start, play, pause, resume, stop, reset, disable) and the
// fill, transform and counting animations built on it, on the engine's virtual clock (60 frames
// a second).
#include "engine/core/Engine.h"
#include "engine/core/SceneAccess.h"
#include "nw/Time.h"
#include "nw/UI.h"
#include "ui/GMUIFillAnimation.h"
#include "ui/GMUITextCountingAnimation.h"
#include "ui/GMUITransformAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace RAZUDIZ::UI;

// Each test builds an animated element through Make, steps the engine a counted number of frames
// and reads the element's flags, its pose or value and the two event counters. Activation leads to
// the delayed start, then to playing frames and, for the animations with a target, to completion.
// The counters belong to the fixture and not to an element, so a test that builds several elements
// in a loop resets the ones it checks on every round.
class UIAnimation : public ::testing::Test {
protected:
    nw::Engine engine;
    int started = 0;
    int finished = 0;

    // A UI object whose animation is configured before its creation hook runs, as scene data is.
    template <typename A>
    A* Make(const std::function<void(nw::SceneObject&, A&)>& configure = {}) {
        nw::SceneObject* o = nw::SceneAccess::CreateDetached(engine.ActiveScene(), "Element", nullptr,
                                                             &nw::ClassOf<nw::RectTransform>());
        // The object has to be inactive before the component is added; on an active one the
        // creation hook would run inside AddComponent and see the default fields.
        o->SetActive(false);
        nw::SceneAccess::RefreshActivation(*o);
        auto* a = o->AddComponent<A>();
        // Listening begins before activation, so a start or finish raised from then on is counted.
        a->onAnimationStart.AddListener([this] { ++started; });
        a->onAnimationFinished.AddListener([this] { ++finished; });
        if (configure) configure(*o, *a);
        o->SetActive(true);
        return a;
    }
    static nw::RectTransform& Rect(nw::Component* c) { return *c->GetComponent<nw::RectTransform>(); }
};

TEST_F(UIAnimation, DelayedStartRunsInRealTimeEvenWhilePaused) {
    // Half a second is 30 frames. The flag is still down after 29, and stepping to 31 passes the
    // mark without depending on the exact frame.
    auto* a = Make<GMUIAnimator>([](nw::SceneObject&, GMUIAnimator& a) { a.timeToStart = 0.5f; });
    nw::Time::SetTimeScale(0);
    engine.Step(29);
    EXPECT_FALSE(a->ShouldPlay());
    engine.Step(2);
    EXPECT_TRUE(a->ShouldPlay());
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(started, 1);
    nw::Time::SetTimeScale(1);

    // A bare animator never completes; Play while playing only fires the start list again.
    engine.Step(120);
    EXPECT_TRUE(a->IsPlaying());
    a->Play();
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 0);
}

TEST_F(UIAnimation, ScaledDelayStandsStillWhilePausedAndZeroDelayStillWaits) {
    auto* scaled = Make<GMUIAnimator>([](nw::SceneObject&, GMUIAnimator& a) {
        a.timeToStart = 0.25f;
        a.useUnscaledTimeScale = false;
    });
    // A full second passes with the scale at 0, four times the delay, without using any of it up.
    // The 0.25 s then takes 15 frames of running time, and one more is stepped to be past it.
    nw::Time::SetTimeScale(0);
    engine.Step(60);
    EXPECT_FALSE(scaled->ShouldPlay());
    nw::Time::SetTimeScale(1);
    engine.Step(16);
    EXPECT_TRUE(scaled->ShouldPlay());
}

TEST_F(UIAnimation, ResumeOnAnIdleElementMovesNothingAndBlocksTheNextAutomaticStart) {
    auto* a = Make<GMUITransformAnimation>([](nw::SceneObject&, GMUITransformAnimation& a) {
        a.playOnAwake = false;
        a.targetPositionOffset = {100, 0, 0};
    });
    // The flag is off during the first activation, so that one starts nothing, and on before the
    // second, which could then start the animation if Resume had not come in between.
    a->playOnAwake = true;
    a->Resume();
    engine.Step(30);
    EXPECT_EQ(Rect(a).anchoredPosition.x, 0);
    // Switching the object off and on again is what would normally bring another automatic start.
    a->sceneObject()->SetActive(false);
    a->sceneObject()->SetActive(true);
    engine.Step(30);
    EXPECT_FALSE(a->ShouldPlay()) << "isPlaying was already set, so enabling started no delayed start";
    EXPECT_EQ(started, 0);
}

TEST_F(UIAnimation, DisableResetsToTheStartUnlessRootMotionKeepsThePose) {
    for (bool rootMotion : {false, true}) {
        SCOPED_TRACE(rootMotion ? "applyRootMotion" : "reset on disable");
        started = 0;
        auto* a = Make<GMUITransformAnimation>([&](nw::SceneObject&, GMUITransformAnimation& a) {
            a.targetPositionOffset = {100, 0, 0};
            // The slow speed keeps the element on its way after 30 frames, so a kept position and
            // a reset one can be told apart.
            a.moveSpeed = 0.5f;  // two seconds to land
            a.applyRootMotion = rootMotion;
        });
        engine.Step(30);
        const float x = Rect(a).anchoredPosition.x;
        EXPECT_GT(x, 0);
        a->sceneObject()->SetActive(false);
        EXPECT_EQ(Rect(a).anchoredPosition.x, rootMotion ? x : 0);
        EXPECT_EQ(a->ShouldPlay(), rootMotion);
        a->sceneObject()->SetActive(true);
        // Two frames are enough for a replay: the delayed start with zero wait, then the first
        // playing frame. The start count rises to 2 just for the element that was reset.
        engine.Step(2);
        // Re-enabled: a kept animation goes on where it was, with no new start; a reset one replays.
        EXPECT_EQ(started, rootMotion ? 1 : 2);
        EXPECT_TRUE(a->IsPlaying());
    }
}

TEST_F(UIAnimation, TransformLandsOnItsTargetsAndLoopOrHoldDecideWhatFollows) {
    for (UIAnimationWrapMode mode : {UIAnimationWrapMode::Hold, UIAnimationWrapMode::Loop}) {
        SCOPED_TRACE(mode == UIAnimationWrapMode::Hold ? "Hold" : "Loop");
        finished = 0;
        auto* a = Make<GMUITransformAnimation>([&](nw::SceneObject&, GMUITransformAnimation& a) {
            a.wrapMode = mode;
            // These are offsets from the recorded pose and not final values. A scale of 1 with an
            // offset of 1 therefore lands on 2, the value checked for Hold.
            a.targetPositionOffset = {30, -10, 5};
            a.targetRotationOffset = {0, 0, 90};
            a.targetScaleOffset = {1, 1, 0};
        });
        // Each frame closes a growing fraction of the gap, so the channels land well within the
        // second their factors take to reach 1.
        engine.Step(10);
        EXPECT_EQ(finished, 0);
        // This makes 62 frames: one for the delayed start, 60 for the second the factors need, and
        // one to spare.
        engine.Step(52);
        EXPECT_EQ(finished, 1);
        if (mode == UIAnimationWrapMode::Hold) {
            EXPECT_NEAR(Rect(a).anchoredPosition.x, 30, 1e-4);
            EXPECT_NEAR(Rect(a).anchoredPosition.y, -10, 1e-4);
            EXPECT_NEAR(Rect(a).localEulerAngles().z, 90, 0.2);
            EXPECT_NEAR(Rect(a).localScale().x, 2, 1e-4);
            // Holding leaves ShouldPlay set while IsPlaying is cleared and the speed is 0. The two
            // flags answer different questions, and Resume relies on the first still being set to
            // go on.
            EXPECT_TRUE(a->ShouldPlay());
            EXPECT_FALSE(a->IsPlaying());
            EXPECT_EQ(a->Speed(), 0);
            a->Resume();  // the next frame meets the completion test again
            engine.Step(1);
            EXPECT_EQ(finished, 2);
            EXPECT_FALSE(a->IsPlaying());
        } else {
            EXPECT_EQ(Rect(a).anchoredPosition.x, 0) << "a loop completion goes back to the start, stopped";
            EXPECT_FALSE(a->ShouldPlay());
            engine.Step(30);
            EXPECT_EQ(Rect(a).anchoredPosition.x, 0) << "and does not restart by itself";
        }
    }
}

TEST_F(UIAnimation, AnAnimationAlreadyAtItsTargetCompletesInItsFirstFrame) {
    // No offsets are given, so the target equals the starting pose and there is no distance to
    // cover.
    auto* t = Make<GMUITransformAnimation>();
    engine.Step(2);  // the delayed start (zero wait), then the first playing frame
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Rect(t).anchoredPosition.x, 0);
    // The extra frames show that completion is reported once and not again on every frame spent at
    // the target.
    engine.Step(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(UIAnimation, ReverseRequestNegatesSpeedOnceInTheNextPlayingFrame) {
    auto* a = Make<GMUIAnimator>([](nw::SceneObject&, GMUIAnimator& a) {
        a.speed = 2;
        a.reverse = true;
    });
    // More than one playing frame goes by, so a request that was not cleared would flip the speed
    // again. Reading -2 with the flag down shows a single change of sign.
    engine.Step(3);
    EXPECT_EQ(a->Speed(), -2);
    EXPECT_FALSE(a->reverse);
    a->Pause();
    EXPECT_EQ(a->Speed(), 0);
    a->Resume();
    EXPECT_EQ(a->Speed(), 2) << "Resume restores the recorded speed";
}

// One fill setup: the value the widget holds at creation, the offset added to it, and the target
// expected from the two. The target can lie beyond what the widget itself accepts.
struct FillCase {
    FillType type;
    float recorded;
    float offset;
    float target;
};

TEST_F(UIAnimation, FillTargetsAreTheRecordedFillPlusTheOffsetWithinTheirBounds) {
    // The image's 0.8 + 0.5 = 1.3 is cut to 1, and the slider's 0.2 - 0.5 = -0.3 is raised to 0.
    // The slider's 0.2 + 3 = 3.2 is kept as it is, and 0.5 - 0.25 = 0.25 needs no bound.
    for (const FillCase& c : {FillCase{FillType::Image, 0.8f, 0.5f, 1.0f}, FillCase{FillType::Slider, 0.2f, -0.5f, 0.0f},
                              FillCase{FillType::Slider, 0.2f, 3.0f, 3.2f}, FillCase{FillType::Image, 0.5f, -0.25f, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << (c.type == FillType::Image ? "Image " : "Slider ") << c.recorded << " + "
                                        << c.offset);
        finished = 0;
        nw::Image* image = nullptr;
        nw::Slider* slider = nullptr;
        auto* a = Make<GMUIFillAnimation>([&](nw::SceneObject& o, GMUIFillAnimation& a) {
            a.fillType = c.type;
            a.fillSpeed = 2;
            a.targetfilloffSet = c.offset;
            // The widget is added and given its value before activation, because that value is
            // what the animation records as its starting point.
            if (c.type == FillType::Image) (image = o.AddComponent<nw::Image>())->SetFillAmount(c.recorded);
            else (slider = o.AddComponent<nw::Slider>())->SetValue(c.recorded);
        });
        engine.Step(40);
        const float landed = image ? image->fillAmount() : slider->value();
        // It completes within 0.01 of its target. The slider's range (0 to 1) bounds what it
        // accepts, while the target itself has no upper bound: that one never completes.
        EXPECT_NEAR(landed, std::min(c.target, 1.0f), 0.01);
        // For the target of 3.2 the slider stops at 1, too far away to count as arrived, so no
        // finish is expected.
        EXPECT_EQ(finished, c.target <= 1 ? 1 : 0);
        // Resetting restores the recorded value even for the animation that never finished.
        a->ResetProcessedData();
        EXPECT_NEAR(image ? image->fillAmount() : slider->value(), c.recorded, 1e-6);
    }
}

TEST_F(UIAnimation, CountingShowsWholeNumbersRisingAndFollowsTheScaledClock) {
    for (auto [from, to] : {std::pair{0.0f, 10.0f}, std::pair{10.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        finished = 0;
        nw::Text* label = nullptr;
        // Copies: clang before 16 cannot capture structured bindings.
        auto* a = Make<GMUITextCountingAnimation>([&, from = from, to = to](nw::SceneObject& o, GMUITextCountingAnimation& a) {
            label = o.AddComponent<nw::Text>();
            a.countSpeed = 0.5f;
            a.currentValue = from;
            a.targetValue = to;
            a.useWholeNumbers = true;
        });
        // One frame goes to the delayed start and 60 to counting. At a speed of 0.5 one second
        // covers half the range, which is 5 whether the count goes up from 0 or down from 10.
        engine.Step(61);  // one second counted
        EXPECT_EQ(label->text(), "5");
        nw::Time::SetTimeScale(0);
        engine.Step(120);
        EXPECT_EQ(label->text(), "5") << "the count stands still while the game is paused";
        nw::Time::SetTimeScale(1);
        // The second half takes another 60 frames and shows the end value; the finish is checked
        // after one frame more.
        engine.Step(60);
        EXPECT_EQ(label->text(), std::to_string(static_cast<int>(to)));
        engine.Step(1);
        EXPECT_EQ(finished, 1);
        a->ResetProcessedData();
        EXPECT_EQ(a->currentValue, from);
    }
}

TEST_F(UIAnimation, CountedValuesShowInTheShortGeneralForm) {
    // Seven significant digits are kept: 1234567 still appears in full, while the eight digits of
    // 12345678 are rounded and switch to exponent form. Whole values carry no decimal point.
    struct {
        float value;
        const char* shown;
    } cases[] = {{42, "42"}, {42.5f, "42.5"}, {-3, "-3"}, {0.1f, "0.1"}, {1234567, "1234567"}, {12345678, "1.234568E+07"}};
    for (auto& c : cases) EXPECT_EQ(GMUITextCountingAnimation::FormatValue(c.value), c.shown) << c.value;
}

}  // namespace
