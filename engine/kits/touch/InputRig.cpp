#include "platform/Objects.h"
#include "platform/TouchKit.h"
#include "platform/Transform.h"

namespace nw::touch {

void InputRig::Bind(ClassBuilder<InputRig>& b) {
    b.Field("moveAxis", &InputRig::moveAxis)
        .Field("lookDelta", &InputRig::lookDelta)
        .Field("jumpPressed", &InputRig::jumpPressed);
}
NW_REGISTER(InputRig)

SceneObject* InputRig::ControlsRoot() const {
    Transform* parent = transform().parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->sceneObject() : nullptr;
}

InputRig* FindInputRig(bool includeInactive) { return Objects::FindObjectOfType<InputRig>(includeInactive); }

}  // namespace nw::touch
