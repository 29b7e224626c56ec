#pragma once
// A place in a level where the player saves the game (a tape recorder on a desk): using it saves
// through the gameplay scene's level save state, which keeps the whole level as it is now.
#include "nw/Component.h"
#include "nw/EventList.h"

class SavePoint : public nw::Component {
    NW_COMPONENT(SavePoint, nw::Component)
public:
    static void Bind(nw::ClassBuilder<SavePoint>& b);

    // Fired after a save that went through (a click, a light).
    nw::EventList<> onSaved;

    // Saves the game; false when nothing was saved (the level has ended, or no save manager).
    bool Save();
};
