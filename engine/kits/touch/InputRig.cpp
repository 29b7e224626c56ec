/*
 * Turns touches into a movement axis and a look delta, and draws the on-screen stick and look ring
 * under the fingers. Each control is owned by one finger, remembered by id from the touch that
 * began on its side of the screen until that touch ends or vanishes. Update settles ownership and
 * values first and then calls Draw, which reads the same ownership to place or rest the rings.
 */
#include "nw/Input.h"
#include "nw/Objects.h"
#include "nw/TouchKit.h"
#include "nw/Transform.h"

namespace nw::touch {

void InputRig::Bind(ClassBuilder<InputRig>& b) {
    b.Field("moveAxis", &InputRig::moveAxis)
        .Field("lookDelta", &InputRig::lookDelta)
        .Field("jumpPressed", &InputRig::jumpPressed)
        .Field("joystickArea", &InputRig::joystickArea)
        .Field("joystickRadius", &InputRig::joystickRadius)
        .Field("stickBase", &InputRig::stickBase)
        .Field("stickKnob", &InputRig::stickKnob)
        .Field("lookRing", &InputRig::lookRing)
        .Field("touchButtons", &InputRig::touchButtons);
}
NW_REGISTER(InputRig)

SceneObject* InputRig::ControlsRoot() const {
    // Climbs two levels, to the parent of the parent; null when the rig sits nearer the root than
    // that.
    Transform* parent = transform().parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->sceneObject() : nullptr;
}

void InputRig::Update() {
    const InputState& in = Input::Current();
    const Vector2 screen = in.screenSize();
    // The last movement of a swipe stays readable until the next Update, so a reader running after
    // this one doesn't lose it.
    if (clearLook_) lookDelta = {};  // the swipe ended last frame
    clearLook_ = false;
    bool stickSeen = false, lookSeen = false;
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began) {
            // A new finger takes whichever control it landed on, if that one is free.
            const bool onStick = t.start.x < screen.x * joystickArea;
            // The side is judged by where the finger landed: on a screen 1000 wide with
            // joystickArea 0.4, a start at x 300 is for the stick and one at 500 for looking,
            // wherever it slides later.
            if (onStick && !stickHeld_) {
                stickHeld_ = true;
                stickFinger_ = t.id;
            } else if (!onStick && !lookHeld_) {
                lookHeld_ = true;
                lookFinger_ = t.id;
            }
        }
        const bool ended = t.phase == TouchPhase::Ended;
        if (stickHeld_ && t.id == stickFinger_) {
            stickSeen = true;
            const float radius = Mathf::Max(1.0f, screen.y * joystickRadius);
            const Vector2 pushed = t.position - t.start;
            // Touch y grows downward, so it is negated to make up positive. With a radius of 100,
            // a push of (30, -40) gives (0.3, 0.4); a push beyond the radius is cut to length 1.
            moveAxis = ended ? Vector2{} : Vector2::ClampMagnitude(Vector2{pushed.x, -pushed.y} / radius, 1.0f);
            if (ended) stickHeld_ = false;
        } else if (lookHeld_ && t.id == lookFinger_) {
            lookSeen = true;
            lookDelta = t.delta;
            if (ended) {
                lookHeld_ = false;
                clearLook_ = true;
            }
        }
    }
    // A finger gone without an ending (the touches were cleared) lets go too.
    if (stickHeld_ && !stickSeen) {
        stickHeld_ = false;
        moveAxis = {};
    }
    if (lookHeld_ && !lookSeen) {
        lookHeld_ = false;
        lookDelta = {};
    }
    Draw(in.touchScreen());
}

void InputRig::Draw(bool touchScreen) {
    // The active state is set only when it differs, and missing controls are passed over, so each
    // part of the drawing is optional.
    auto show = [touchScreen](SceneObject* o) {
        if (o && o->activeSelf() != touchScreen) o->SetActive(touchScreen);
    };
    Transform* base = stickBase.Get();
    Transform* knob = stickKnob.Get();
    Transform* look = lookRing.Get();
    for (Transform* t : {base, knob, look}) show(t ? &t->GetSceneObject() : nullptr);
    show(touchButtons.Get());
    if (!touchScreen) return;
    // Placed by screen position (pixels, y up, as the layout takes it); a zero position means
    // "where the layout puts it", so a ring at rest keeps its authored place.
    const InputState& in = Input::Current();
    const float height = in.screenSize().y;
    const Touch *stick = nullptr, *looking = nullptr;
    for (const Touch& t : in.touches()) {
        // A finger that ended this frame has already given up its control in Update, so it isn't
        // matched and its ring returns to rest.
        if (stickHeld_ && t.id == stickFinger_) stick = &t;
        if (lookHeld_ && t.id == lookFinger_) looking = &t;
    }
    // The small minimum for x keeps a real touch from becoming the zero position: on a screen 1000
    // high, (0, 1000) turns into (0.01, 0, 0).
    const auto at = [height](Vector2 p) { return Vector3{Mathf::Max(p.x, 0.01f), height - p.y, 0}; };
    if (look) {
        if (looking) look->SetPosition(at(looking->position));
        else look->SetLocalPosition({});
    }
    if (!stick) {
        if (base) base->SetLocalPosition({});
        if (knob) knob->SetLocalPosition({});
        return;
    }
    const float radius = Mathf::Max(1.0f, height * joystickRadius);
    // The same radius and limit as the axis in Update, but in pixels, so the knob reaches its
    // furthest point just as the axis reaches length 1.
    const Vector2 pushed = Vector2::ClampMagnitude(stick->position - stick->start, radius);
    if (base) base->SetPosition(at(stick->start));
    if (knob) knob->SetPosition(at(stick->start + pushed));
}

void InputRig::OnDisable() {
    // Hidden controls hold nothing down.
    if (stickHeld_) moveAxis = {};
    // Only values a finger was driving are zeroed; an axis set by other means is left as it is.
    if (lookHeld_) lookDelta = {};
    stickHeld_ = lookHeld_ = false;
}

InputRig* FindInputRig(bool includeInactive) { return Objects::FindObjectOfType<InputRig>(includeInactive); }

}  // namespace nw::touch
