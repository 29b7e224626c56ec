/*
 * Opens or closes a note from one flag, switching the page, the level's controls and the player
 * together.
 */
#include "guidance/Note.h"

#include "levels/RirodCore.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"

void Note::Bind(nw::ClassBuilder<Note>& b) {
    b.Field("noteUI", &Note::noteUI).Field("onCloseEvent", &Note::onCloseEvent).Method<bool>("ShowNoteUI", &Note::ShowNoteUI);
}
NW_REGISTER(Note)

void Note::ShowNoteUI(bool active) {
    if (noteUI) noteUI->SetActive(active);
    if (RirodCore* core = nw::Objects::FindObjectOfType<RirodCore>())
        if (core->Controls) core->Controls->SetActive(!active);
    // Opening ends here without firing the list; a call with false fires it even if the note was
    // not open.
    if (active) {
        nw::fps::Kit().DisablePlayer();
        return;
    }
    // The level hears of the close before the player gets control back.
    onCloseEvent.Invoke();
    nw::fps::Kit().EnablePlayer();
}
