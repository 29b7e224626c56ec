#include "ui/KeyShortcut.h"

#include "nw/Input.h"

void KeyShortcut::Bind(nw::ClassBuilder<KeyShortcut>& b) {
    b.Field("keys", &KeyShortcut::keys).Field("button", &KeyShortcut::button);
}
NW_REGISTER(KeyShortcut)

void KeyShortcut::Update() {
    nw::Button* target = button ? button.Get() : GetComponent<nw::Button>();
    if (!target || !target->isActiveAndEnabled() || !target->interactable) return;
    for (const std::string& key : keys)
        if (nw::Input::GetKeyDown(key)) {
            target->Press();  // one press a frame, however many of its keys went down
            return;
        }
}
