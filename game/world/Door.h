#pragma once
// A door driven by its animator's "isClosed" parameter.
#include "nw/Animation.h"
#include "nw/Component.h"

class Door : public nw::Component {
    NW_COMPONENT(Door, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Door>& b);

    bool isClosed = true;
    // Opened only by the level (a puzzle, a key), never by a hand on the handle: no walker passes it
    // while it is closed. Opening it unlocks it.
    bool locked = false;
    // Bolted from its room side by the player (DoorBolt): shut to every walker and every path, and
    // to the handle on the other side, until the bolt is drawn back. The level opening the door
    // draws it too, so no puzzle is ever held by a bolt.
    bool bolted = false;

    void Open();
    void Close();
    // Bolting takes a shut door only; false for an open one.
    bool Bolt();
    void Unbolt();

    nw::Ref<nw::Animator> animator() const { return animator_; }

public:  // frame hooks
    void Start() override;
    void Update() override;

private:
    void SetClosed(bool closed);
    void BlockDoorway(bool closed);
    nw::Ref<nw::Animator> animator_;
    nw::Transform* leaf_ = nullptr;  // the visible leaf on its hinge, if the door has one
    bool shownLocked_ = false;
    bool shownBolted_ = false;
};
