#include "nw/UI.h"

namespace nw {

void Button::Bind(ClassBuilder<Button>& b) {
    b.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}
NW_REGISTER(Button)

bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace nw
