#pragma once
// A readable page in a level. Opening it shows the page, hides the on-screen controls and
// disables the player; closing it restores both and fires the note's list first.
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/SceneObject.h"

class Note : public nw::Component {
    NW_COMPONENT(Note, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Note>& b);

    nw::Ref<nw::SceneObject> noteUI;
    nw::EventList<> onCloseEvent;

    void ShowNoteUI(bool active);
};
