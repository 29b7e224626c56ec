/*
 * A press runs onClick only on an active, interactable button; one that is not interactable runs
 * onRefusedClick instead, and an inactive one runs neither.
 */
#include "nw/UI.h"

namespace nw {

void Button::Bind(ClassBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onRefusedClick", &Button::onRefusedClick)
        .Method("Press", &Button::Press);
}
NW_REGISTER(Button)

bool Button::Press() {
    if (!isActiveAndEnabled()) return false;
    if (!interactable) {
        onRefusedClick.Invoke();
        return false;
    }
    onClick.Invoke();
    return true;
}

}  // namespace nw
