// The input state the kits read: edges that last one frame, taps, names in any case, sticks and
// touches.
#include "engine/core/Engine.h"
#include "nw/Input.h"
#include "nw/UI.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(InputState, ADownOrUpIsSeenByOneFrameOnly) {
    nw::InputState in;
    in.SetKey("W", true);
    EXPECT_TRUE(in.GetKey("w"));
    EXPECT_TRUE(in.GetKeyDown("w"));
    in.SetKey("w", true);  // key repeat is no new press
    in.EndFrame();
    EXPECT_TRUE(in.GetKey("W"));
    EXPECT_FALSE(in.GetKeyDown("w"));
    in.SetKey("w", false);
    EXPECT_TRUE(in.GetKeyUp("w"));
    EXPECT_FALSE(in.GetKey("w"));
    in.EndFrame();
    EXPECT_FALSE(in.GetKeyUp("w"));
    EXPECT_FALSE(in.GetKey("never pressed"));
}

TEST(InputState, ATapIsHeldForTheNextFrameThenReleased) {
    nw::InputState in;
    in.TapKey("e");
    EXPECT_TRUE(in.GetKeyDown("e"));
    EXPECT_TRUE(in.GetKey("e"));
    in.EndFrame();  // the frame that saw it
    EXPECT_FALSE(in.GetKey("e"));
    EXPECT_TRUE(in.GetKeyUp("e"));
    in.EndFrame();
    EXPECT_FALSE(in.GetKeyUp("e"));
}

TEST(InputState, PointerDeltaAddsUpWithinAFrame) {
    nw::InputState in;
    in.AddPointerDelta({3, 4});
    in.AddPointerDelta({-1, 1});
    EXPECT_EQ(in.pointerDelta(), (nw::Vector2{2, 5}));
    in.EndFrame();
    EXPECT_EQ(in.pointerDelta(), (nw::Vector2{0, 0}));
}

TEST(InputState, SticksAreClampedAndTriggersNeverNegative) {
    nw::InputState in;
    in.SetAxis(nw::GamepadAxis::LeftX, 2);
    in.SetAxis(nw::GamepadAxis::LeftY, -0.5f);
    in.SetAxis(nw::GamepadAxis::TriggerLeft, -1);
    in.SetAxis(nw::GamepadAxis::RightX, std::nanf(""));
    EXPECT_EQ(in.GetAxis(nw::GamepadAxis::LeftX), 1);
    EXPECT_EQ(in.GetAxis(nw::GamepadAxis::LeftY), -0.5f);
    EXPECT_EQ(in.GetAxis(nw::GamepadAxis::TriggerLeft), 0);
    EXPECT_EQ(in.GetAxis(nw::GamepadAxis::RightX), 0);
    in.EndFrame();  // sticks stay where they are held
    EXPECT_EQ(in.GetAxis(nw::GamepadAxis::LeftX), 1);
}

TEST(InputState, TouchesBeginMoveAndEndAcrossFrames) {
    nw::InputState in;
    in.TouchDown(7, {100, 200});
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, nw::TouchPhase::Began);
    in.EndFrame();
    in.TouchMove(7, {110, 190});
    EXPECT_EQ(in.touches()[0].phase, nw::TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].delta, (nw::Vector2{10, -10}));
    EXPECT_EQ(in.touches()[0].start, (nw::Vector2{100, 200}));
    in.TouchUp(7, {110, 190});
    EXPECT_EQ(in.touches()[0].phase, nw::TouchPhase::Ended);
    in.EndFrame();  // the frame saw it end; then it is gone
    EXPECT_TRUE(in.touches().empty());
    in.TouchMove(7, {0, 0});  // a finger that is not down is ignored
    EXPECT_TRUE(in.touches().empty());
}

}  // namespace

namespace {

// Pointer and touch positions are read against the screen: an engine started on a screen set
// beforehand (the headless screen, a window) reads its size, and later changes reach it too.
TEST(InputScreen, TheEnginesInputFollowsTheScreenSize) {
    nw::Screen::SetResolution(1280, 720);
    {
        nw::Engine engine{nw::EngineOptions{}};
        EXPECT_EQ(nw::Input::Current().screenSize(), (nw::Vector2{1280, 720}));
        nw::Screen::SetResolution(800, 600);
        EXPECT_EQ(nw::Input::Current().screenSize(), (nw::Vector2{800, 600}));
    }
    nw::Screen::SetResolution(1920, 1080);
}

}  // namespace
