#pragma once
// The bot's look-ups of the screens and panels it works with, by path and child name.
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <string_view>

namespace nw::bot {

// The object at the path, when it is active in the hierarchy (inactive ones are not shown).
inline SceneObject* ActiveAt(const char* path) {
    SceneObject* o = Objects::Find(path, true);
    return o && o->activeInHierarchy() ? o : nullptr;
}

// A child (or deeper, with "a/b") by name, inactive ones included; null without the object.
inline SceneObject* Child(const SceneObject* o, std::string_view name) {
    if (!o) return nullptr;
    Transform* t = o->transform().Find(name);
    return t ? t->sceneObject() : nullptr;
}

inline SceneObject* ActiveChild(const SceneObject* o, std::string_view name) {
    SceneObject* c = Child(o, name);
    return c && c->activeInHierarchy() ? c : nullptr;
}

}  // namespace nw::bot
