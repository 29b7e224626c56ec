#include "world/Door.h"

#include "nw/Physics.h"
#include "nw/Transform.h"

void Door::Bind(nw::ClassBuilder<Door>& b) {
    b.Field("isClosed", &Door::isClosed)
        .Property("animator", &Door::animator)
        .Method("Open", &Door::Open)
        .Method("Close", &Door::Close);
}
NW_REGISTER(Door)

// The door's own solid collider stands in for the leaf: it blocks the doorway while the door is
// closed and lets the player through once it opens.
void Door::BlockDoorway(bool closed) {
    for (nw::Collider* c : sceneObject()->GetComponents<nw::Collider>())
        if (!c->isTrigger) c->SetEnabled(closed);
    // The visible leaf, hung on its hinge, swings with it (a door without one shows nothing).
    if (nw::Transform* leaf = transform().Find("Panel")) leaf->SetLocalEulerAngles({0, closed ? 0.0f : -100.0f, 0});
}

void Door::Start() {
    animator_ = GetComponent<nw::Animator>();
    if (animator_) animator_->SetBool("isClosed", isClosed);
    BlockDoorway(isClosed);
}

void Door::SetClosed(bool closed) {
    isClosed = closed;
    // Before its start the door has no animator yet; the start passes the flag on then.
    if (animator_) animator_->SetBool("isClosed", closed);
    BlockDoorway(closed);
}

void Door::Open() { SetClosed(false); }

void Door::Close() { SetClosed(true); }
