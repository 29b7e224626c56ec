// The window's input path without a window: events go through SDL's own queue (SDL_PushEvent,
// and a virtual game controller that SDL itself turns into controller events) into the engine's
// input state, and the first-person player acts on them.
#include "engine/core/Engine.h"
#include "engine/os/sdl/SdlInput.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Physics.h"
#include "nw/TouchKit.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using nw::Vector3;

class SdlInput : public ::testing::Test {
protected:
    nw::Engine engine;
    nw::SceneObject* player = nullptr;

    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.CreateScene("Input");
        nw::SceneObject* floor = nw::SceneObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<nw::BoxCollider>()->size = {40, 1, 40};
        player = nw::fps::CreatePlayer();
        player->GetComponent<nw::Rigidbody>()->useGravity = true;
        player->transform().SetPosition({0, 0.9f, 0});
        Frames(2);
    }
    void TearDown() override { nw::Input::Current().Clear(); }

    // One frame of the window's loop: begin, poll everything, step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            nw::input::BeginFrame();
            SDL_Event e;
            while (SDL_PollEvent(&e)) nw::input::HandleSdlEvent(e);
            engine.Step();
        }
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(e);
    }
    Vector3 At() const { return player->transform().position(); }
};

TEST_F(SdlInput, WAndTheArrowsWalkTheKeysNameTheirPlace) {
    Key(SDL_SCANCODE_W, true);
    Frames(60);
    EXPECT_NEAR(At().z, 4.0f, 0.1f);
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_LEFT, true);
    Frames(30);
    Key(SDL_SCANCODE_LEFT, false);
    Frames(1);
    EXPECT_NEAR(At().x, -2.0f, 0.1f);
    EXPECT_FALSE(nw::Input::GetKey("left"));
}

TEST_F(SdlInput, TheLockedMouseLooksAndTheFreeOneDoesNot) {
    auto* fps = player->GetComponent<nw::fps::FPSPlayer>();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 400;  // 400 counts right: 100 look pixels, 10 units at sensitivity 2 is 20 degrees
    move.motion.yrel = 200;  // down
    Push(move);
    Frames(1);
    EXPECT_NEAR(player->transform().eulerAngles().y, 20.0f, 1e-3f);
    EXPECT_NEAR(fps->pitch, 10.0f, 1e-3f);

    nw::fps::Kit().DisablePlayer();  // a menu: the pointer is free and shown
    Frames(1);
    EXPECT_FALSE(nw::Input::Current().pointerLocked());
    EXPECT_TRUE(nw::Input::Current().pointerVisible());
    Push(move);
    Frames(1);
    EXPECT_NEAR(player->transform().eulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(SdlInput, AVirtualGamepadsStickWalksAndItsAUses) {
    // Something to use ahead, at the height of the player's eyes (no camera: its middle).
    nw::SceneObject* box = nw::SceneObject::Create("Switch");
    box->transform().SetPosition({0, 1, 3});
    box->AddComponent<nw::BoxCollider>()->size = {1, 1, 1};
    auto* use = box->AddComponent<nw::fps::Interactable>();

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Frames(1);  // the "added" event opens it as a game controller

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
    Frames(15);
    EXPECT_NEAR(nw::Input::Current().GetAxis(nw::GamepadAxis::LeftY), 1.0f, 1e-4f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(1);
    const float walked = At().z;
    EXPECT_NEAR(walked, 1.0f, 0.1f);  // a quarter second at 4 m/s
    EXPECT_NEAR(At().y, 0.9f, 1e-3f);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    Frames(1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    Frames(2);
    EXPECT_EQ(use->uses, 1);  // one press, one use

    // A pad pulled out while held lets go of the stick.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(1);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    Frames(2);
    EXPECT_EQ(nw::Input::Current().GetAxis(nw::GamepadAxis::LeftX), 0.0f);
}

TEST_F(SdlInput, AFingerOnTheLeftIsTheJoystickAndOnTheRightTheLookArea) {
    nw::SceneObject* controls = nw::SceneObject::Create("Controls");
    nw::SceneObject* sticks = nw::SceneObject::Create("Sticks", &controls->transform());
    auto* rig = nw::SceneObject::Create("Rig", &sticks->transform())->AddComponent<nw::touch::InputRig>();
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    // 1920x1080: a full push is 108 pixels; the stick's finger moves 54 up.
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.8f);
    finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f);
    Frames(1);
    finger(SDL_FINGERMOTION, 1, 0.1f, 0.75f);
    finger(SDL_FINGERMOTION, 2, 0.81f, 0.5f);
    Frames(1);
    EXPECT_NEAR(rig->moveAxis.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rig->moveAxis.y, 0.5f, 1e-3f);
    EXPECT_NEAR(rig->lookDelta.x, 19.2f, 1e-2f);
    Frames(1);
    EXPECT_EQ(rig->lookDelta, (nw::Vector2{0, 0}));  // a finger that rests swipes nothing
    const float before = At().z;
    Frames(30);
    EXPECT_NEAR(At().z - before, 1.0f, 0.1f);  // half a push for half a second
    finger(SDL_FINGERUP, 1, 0.1f, 0.75f);
    Frames(2);
    EXPECT_EQ(rig->moveAxis, (nw::Vector2{0, 0}));
}

// The kit's own drawing: nothing until the screen is known to take fingers (a mouse click is not
// a finger), then the ring where the stick's finger went down and the knob within the ring.
TEST_F(SdlInput, TheStickIsDrawnOnTouchScreensWhereTheFingerWentDown) {
    nw::SceneObject* controls = nw::SceneObject::Create("Controls");
    nw::SceneObject* sticks = nw::SceneObject::Create("Sticks", &controls->transform());
    auto* rig = nw::SceneObject::Create("Rig", &sticks->transform())->AddComponent<nw::touch::InputRig>();
    auto part = [&](const char* name) {
        return &nw::SceneObject::Create(name, &sticks->transform())->transform();
    };
    rig->stickBase = part("Base");
    rig->stickKnob = part("Knob");
    nw::SceneObject* buttons = nw::SceneObject::Create("Buttons", &sticks->transform());
    rig->touchButtons = buttons;
    auto shown = [&] {
        return std::vector<bool>{rig->stickBase->GetSceneObject().activeSelf(),
                                 rig->stickKnob->GetSceneObject().activeSelf(), buttons->activeSelf()};
    };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 100, click.button.y = 900;
    Push(click);
    Frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));

    // 1920x1080: the ring goes to (192, 864) from the top, y up 216; a full push is 108 pixels,
    // so a finger 324 pixels up holds the knob 108 above the ring's centre.
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.8f);
    Frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    finger(SDL_FINGERMOTION, 1, 0.1f, 0.5f);
    Frames(1);
    const Vector3 base = rig->stickBase->position(), knob = rig->stickKnob->position();
    EXPECT_NEAR(base.x, 192, 0.5f);
    EXPECT_NEAR(base.y, 216, 0.5f);
    EXPECT_NEAR(knob.x, 192, 0.5f);
    EXPECT_NEAR(knob.y, 324, 0.5f);
    finger(SDL_FINGERUP, 1, 0.1f, 0.5f);
    Frames(2);
    EXPECT_EQ(rig->stickKnob->localPosition(), (Vector3{0, 0, 0}));  // back to its place in the layout
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(SdlInput, LosingFocusReleasesEverything) {
    Key(SDL_SCANCODE_W, true);
    Frames(1);
    ASSERT_TRUE(nw::Input::GetKey("w"));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Frames(1);
    EXPECT_FALSE(nw::Input::GetKey("w"));
}

}  // namespace
