/*
 * Asks the level save state to save and fires onSaved only when it reports success.
 */
#include "world/SavePoint.h"

#include "world/LevelSaveState.h"

void SavePoint::Bind(nw::ClassBuilder<SavePoint>& b) {
    b.Field("onSaved", &SavePoint::onSaved).Method("Save", &SavePoint::Save);
}
NW_REGISTER(SavePoint)

bool SavePoint::Save() {
    if (!LevelSaveState::SaveProgress()) return false;
    onSaved.Invoke();
    return true;
}
