#pragma once
// The game as the bot, the maps and the run record read it: through the game's own classes and
// members, so a renamed class or field is a compile error here rather than a silent empty read.
#include "nw/Objects.h"
#include "nw/Ref.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

namespace nw::play {

// The first live component of the class among the loaded scenes; null when there is none. The
// bot asks for the same few every frame, so the last one found is kept while it lives and still
// qualifies, and the scenes are searched again only when it went.
template <typename T> T* FirstLive(bool includeInactive = false) {
    static Ref<T> kept[2];
    Ref<T>& k = kept[includeInactive ? 1 : 0];
    if (T* c = k.Get())
        if (!c->sceneObject()->IsDestroyed() && (includeInactive || c->isActiveAndEnabled())) return c;
    T* c = Objects::FindObjectOfType<T>(includeInactive);
    k = c;
    return c;
}

// The object a transform reference stands for; null when unset or gone.
inline SceneObject* ObjectOf(const Ref<Transform>& t) {
    Transform* at = t.Get();
    return at ? at->sceneObject() : nullptr;
}

}  // namespace nw::play
