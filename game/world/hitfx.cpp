#include "world/hitfx.h"

#include "nw/Objects.h"
#include "nw/Quaternion.h"
#include "nw/Transform.h"

void hitfx::Bind(nw::ClassBuilder<hitfx>& b) { b.Field("explosion", &hitfx::explosion); }
NW_REGISTER(hitfx)

void hitfx::OnCollisionEnter(const nw::Collision&) {
    if (!explosion) return;
    nw::SceneObject* burst = nw::Objects::Instantiate(*explosion);
    if (!burst) return;
    burst->transform().SetPosition(transform().position());
    burst->transform().SetRotation(nw::Quaternion::Identity());
    // An effect kept switched off in its template starts here, where it is put, rather than
    // where the copy was made (a burst sets off its sparks as it is switched on).
    burst->SetActive(true);
    nw::Objects::Destroy(burst, 3);
}
