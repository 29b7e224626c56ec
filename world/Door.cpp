#include "world/Door.h"

void Door::Bind(nw::ClassBuilder<Door>& b) {
    b.Field("isClosed", &Door::isClosed)
        .Property("animator", &Door::animator)
        .Method("Open", &Door::Open)
        .Method("Close", &Door::Close);
}
NW_REGISTER(Door)

void Door::Start() {
    animator_ = GetComponent<nw::Animator>();
    if (animator_) animator_->SetBool("isClosed", isClosed);
}

void Door::SetClosed(bool closed) {
    isClosed = closed;
    // Before its start the door has no animator yet; the start passes the flag on then.
    if (animator_) animator_->SetBool("isClosed", closed);
}

void Door::Open() { SetClosed(false); }

void Door::Close() { SetClosed(true); }
