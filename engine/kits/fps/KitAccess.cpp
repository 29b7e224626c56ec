/*
 * Gives the kit's parts one way to reach each other by searching the loaded objects on every call,
 * with nothing cached, and builds the standard player object. A lookup may find nothing, so the
 * combined actions test each result and quietly skip a part that is absent.
 */
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/Physics.h"

namespace nw::fps {

// Inactive ones count: a level's parts may wake before the player object is switched on.
FPSPlayer* KitAccess::player() const { return Objects::FindObjectOfType<FPSPlayer>(true); }
InteractionManager* KitAccess::interaction() const { return Objects::FindObjectOfType<InteractionManager>(true); }
Inventory* KitAccess::inventory() const { return Objects::FindObjectOfType<Inventory>(true); }
SaveGameManager* KitAccess::saveManager() const { return Objects::FindObjectOfType<SaveGameManager>(true); }
GameMenu* KitAccess::gameMenu() const { return Objects::FindObjectOfType<GameMenu>(true); }

// Null when there is no player component, so callers must test the result.
SceneObject* KitAccess::playerObject() const {
    FPSPlayer* p = player();
    return p ? p->sceneObject() : nullptr;
}

void KitAccess::DisablePlayer() const {
    if (InteractionManager* m = interaction()) m->DisablePlayer();
}

void KitAccess::EnablePlayer() const {
    if (InteractionManager* m = interaction()) m->EnablePlayer();
}

void KitAccess::ClearInventoryAndHands() const {
    if (Inventory* inv = inventory()) inv->Clear();
    if (InteractionManager* m = interaction()) m->DestroyHeldObject();
}

// Puts the player, interaction and inventory components on one object, which lets
// InteractionManager find its player without a scene-wide search.
SceneObject* CreatePlayer(Transform* parent) {
    SceneObject* o = SceneObject::Create(kPlayerName, parent);
    o->SetTag(kPlayerTag);
    o->AddComponent<FPSPlayer>();
    o->AddComponent<InteractionManager>();
    o->AddComponent<Inventory>();
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    auto* body = o->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so forces and falling don't move the body.
    body->isKinematic = true;
    body->useGravity = false;
    return o;
}

}  // namespace nw::fps
