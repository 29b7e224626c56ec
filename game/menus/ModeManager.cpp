/*
 * Keeps one mode value that bound callers can read, or replace through SetCurrentMode.
 */
#include "menus/ModeManager.h"

void ModeManager::Bind(nw::ClassBuilder<ModeManager>& b) {
    b.Field("currentMode", &ModeManager::currentMode).Method<ModeType>("SetCurrentMode", &ModeManager::SetCurrentMode);
}
NW_REGISTER(ModeManager)

void ModeManager::SetCurrentMode(ModeType modeType) { currentMode = modeType; }
