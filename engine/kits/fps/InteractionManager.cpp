#include "platform/FirstPersonKit.h"
#include "platform/Objects.h"

namespace nw::fps {

void InteractionManager::Bind(ClassBuilder<InteractionManager>& b) {
    b.Field("reticleVisible", &InteractionManager::reticleVisible)
        .Field("interactionLabelVisible", &InteractionManager::interactionLabelVisible)
        .Field("cursorVisible", &InteractionManager::cursorVisible)
        .Field("cursorLocked", &InteractionManager::cursorLocked)
        .Field("heldObject", &InteractionManager::heldObject)
        .Property("playerEnabled", &InteractionManager::IsPlayerEnabled)
        .Method("DisablePlayer", &InteractionManager::DisablePlayer)
        .Method("EnablePlayer", &InteractionManager::EnablePlayer)
        .Method("ShowCursor", &InteractionManager::ShowCursor)
        .Method("DestroyHeldObject", &InteractionManager::DestroyHeldObject);
}
NW_REGISTER(InteractionManager)

namespace {
FPSPlayer* PlayerOf(const InteractionManager& m) {
    if (auto* p = m.GetComponent<FPSPlayer>()) return p;
    return Kit().player();
}
}  // namespace

void InteractionManager::DisablePlayer() {
    reticleVisible = false;
    interactionLabelVisible = false;
    ShowCursor(true);
    if (FPSPlayer* p = PlayerOf(*this)) p->canMove = p->canLook = false;
    playerEnabled_ = false;
}

void InteractionManager::EnablePlayer() {
    reticleVisible = true;
    interactionLabelVisible = true;
    ShowCursor(false);
    if (FPSPlayer* p = PlayerOf(*this)) p->canMove = p->canLook = true;
    playerEnabled_ = true;
}

void InteractionManager::ShowCursor(bool show) {
    cursorVisible = show;
    cursorLocked = !show;
}

void InteractionManager::DestroyHeldObject() {
    if (SceneObject* held = heldObject.Get()) Objects::Destroy(held);
    heldObject.Reset();
}

}  // namespace nw::fps
