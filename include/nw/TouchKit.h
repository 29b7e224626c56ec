#pragma once
// The touch-input kit: its input rig sits inside the on-screen controls; the rig's parent's parent
// is the root the game hides and shows.
#include "nw/Component.h"
#include "nw/Transform.h"
#include "nw/Vector.h"

namespace nw::touch {

// The rig that turns touches into the kit's inputs. State the console and tests can read.
// A finger that goes down on the left part of the screen is the on-screen joystick: how far it
// has moved from where it went down, over joystickRadius, is the stick. A finger anywhere else is
// the look area: what it moved this frame is the swipe. Without fingers of its own the rig leaves
// its fields as they were set.
class InputRig : public Component {
    NW_COMPONENT(InputRig, Component)
public:
    static void Bind(ClassBuilder<InputRig>& b);

    Vector2 moveAxis{};  // stick, -1..1 on each axis, y forward
    Vector2 lookDelta{};  // this frame's swipe, pixels, y down
    bool jumpPressed = false;
    float joystickArea = 0.4f;     // share of the screen's width, from the left
    float joystickRadius = 0.1f;   // share of the screen's height for a full push
    // Drawn on touch screens only (optional): the stick's ring, which rests at its place in the
    // layout and moves to where the stick's finger went down, and its knob, which follows the
    // finger within the ring; the look area's ring, which rests at its place and follows the look
    // finger; and the buttons a touch screen needs (use), shown with them.
    Ref<Transform> stickBase;
    Ref<Transform> stickKnob;
    Ref<Transform> lookRing;
    Ref<SceneObject> touchButtons;

    void Update() override;
    void OnDisable() override;

    // The on-screen controls root (two levels up); null when the rig has no grandparent.
    SceneObject* ControlsRoot() const;

private:
    void Draw(bool touchScreen);
    long long stickFinger_ = 0, lookFinger_ = 0;
    bool stickHeld_ = false, lookHeld_ = false, clearLook_ = false;
};

// The scene's first input rig among the loaded objects, or null.
InputRig* FindInputRig(bool includeInactive = false);

}  // namespace nw::touch
