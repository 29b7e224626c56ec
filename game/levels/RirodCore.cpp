/*
 * Looks up the touch controls when created and, on StartGame, enables the player through a short
 * routine.
 */
#include "levels/RirodCore.h"

#include "nw/FirstPersonKit.h"
#include "nw/Log.h"
#include "nw/TouchKit.h"

void RirodCore::Bind(nw::ClassBuilder<RirodCore>& b) {
    b.Field("Controls", &RirodCore::Controls).Method("StartGame", &RirodCore::StartGame);
}
NW_REGISTER(RirodCore)

void RirodCore::Awake() {
    nw::touch::InputRig* rig = nw::touch::FindInputRig();
    // A missing rig and a rig without a controls root both end as null and share one error.
    Controls = rig ? rig->ControlsRoot() : nullptr;
    if (!Controls) nw::Log::Error("RirodCore: no touch input rig with two parents in the loaded scenes");
}

void RirodCore::StartGame() { StartRoutine(EnablePlayerRoutine()); }

nw::Routine RirodCore::EnablePlayerRoutine() {
    co_await nw::RealSeconds{0.1f};
    nw::fps::Kit().EnablePlayer();
}
