/*
 * Holds an on/off state and tells listeners only when a notifying call really changes it.
 */
#include "nw/UI.h"

namespace nw {

void Toggle::Bind(ClassBuilder<Toggle>& b) {
    // As with sliders, the field writes quietly; SetIsOn and Press notify.
    b.Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .Method<bool>("SetIsOn", &Toggle::SetIsOn)
        .Method<bool>("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Method("Press", &Toggle::Press);
}
NW_REGISTER(Toggle)

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

bool Toggle::Press() {
    // A refused press changes nothing and returns false. SetIsOn has no such test, so code can
    // still switch a toggle that is not interactable.
    if (!interactable || !isActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace nw
