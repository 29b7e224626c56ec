#pragma once
// The bolt on the room side of a door: a player inside shoots it with "Bolt the door" and draws it
// back with "Unbolt the door". It sits on the leaf, so it is only in reach from the room; while the
// door stands open there is nothing to bolt. Its object carries the trigger box the view ray finds
// and the Interactable whose uses bolt and unbolt the door.
#include "nw/Component.h"
#include "nw/Transform.h"

class Door;

class DoorBolt : public nw::Component {
    NW_COMPONENT(DoorBolt, nw::Component)
public:
    static void Bind(nw::ClassBuilder<DoorBolt>& b);

    nw::Ref<Door> door;            // the door it bolts; unset, the nearest one above it
    nw::Ref<nw::Transform> bar;    // the sliding bar, shot along its local z while bolted; optional
    float throwLength = 0.12f;     // how far the bar slides

    void Bolt();
    void Unbolt();

public:  // frame hooks
    void Start() override;
    void Update() override;

private:
    Door* TheDoor();
    void ShowBar();
    bool shown_ = false;
    nw::Vector3 barRest_{};
};
