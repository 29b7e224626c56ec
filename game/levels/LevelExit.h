#pragma once
// A level's way out: a trigger volume on the same object (a collider marked as trigger) that
// fires onPlayerEntered the first time the player walks in. Level templates bind it to their
// root's Level.FinishLevel.
#include "nw/Component.h"
#include "nw/EventList.h"

class LevelExit : public nw::Component {
    NW_COMPONENT(LevelExit, nw::Component)
public:
    static void Bind(nw::ClassBuilder<LevelExit>& b);

    nw::EventList<> onPlayerEntered;
    // Set once the exit has fired: a level finishes once, however often the player steps in.
    bool used = false;

    void OnTriggerEnter(nw::Collider& other) override;
};
