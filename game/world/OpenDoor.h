#pragma once
// A door that swings itself towards its open or closed angle, easing in a little more each frame.
#include "nw/Component.h"
#include "nw/Vector.h"

class OpenDoor : public nw::Component {
    NW_COMPONENT(OpenDoor, nw::Component)
public:
    static void Bind(nw::ClassBuilder<OpenDoor>& b);

    // The wanted state, set by the level's events.
    bool open = false;
    // Opened only by the level, never by a hand: no walker passes it while it is shut. Opening it
    // unlocks it.
    bool locked = false;
    // The same, for event lists (a use of the door, a trigger).
    void SetOpen(bool value);

    nw::Vector3 defaultRot() const { return defaultRot_; }
    nw::Vector3 openRot() const { return openRot_; }

public:  // frame hooks
    void Start() override;
    void Update() override;

private:
    float smooth = 3.0f;
    int DoorOpenAngle = -90;  // degrees added to the yaw when open
    nw::Vector3 defaultRot_{};
    nw::Vector3 openRot_{};
    void ShowWay();
    bool shownOpen_ = false;
    bool shownLocked_ = false;
};
