/*
 * Switches the keypad panel and, in the opposite sense, the core's controls object and the player,
 * so that one call moves input between game and panel.
 */
#include "world/KeyPad.h"

#include "levels/RirodCore.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"

void KeyPad::Bind(nw::ClassBuilder<KeyPad>& b) {
    b.Field("KeyPadUI", &KeyPad::KeyPadUI).Method<bool>("ShowKeypadUI", &KeyPad::ShowKeypadUI);
}
NW_REGISTER(KeyPad)

void KeyPad::ShowKeypadUI(bool active) {
    if (KeyPadUI) KeyPadUI->SetActive(active);
    if (RirodCore* core = nw::Objects::FindObjectOfType<RirodCore>())
        if (core->Controls) core->Controls->SetActive(!active);
    if (active) nw::fps::Kit().DisablePlayer();
    else nw::fps::Kit().EnablePlayer();
}
