#pragma once
// Finding, copying and destroying objects among the loaded scenes (the persistent one included).
// Searches skip objects marked for destruction and, unless asked, inactive objects; results come in
// hierarchy order.
#include "nw/Component.h"
#include "nw/SceneObject.h"

#include <string_view>
#include <vector>

namespace nw {

class Template;
class Asset;

namespace Objects {

Component* FindObjectOfType(const ClassInfo& cls, bool includeInactive = false);
std::vector<Component*> FindObjectsOfType(const ClassInfo& cls, bool includeInactive = false);
template <typename T> T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(FindObjectOfType(ClassOf<T>(), includeInactive));
}
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : FindObjectsOfType(ClassOf<T>(), includeInactive)) out.push_back(static_cast<T*>(c));
    return out;
}

// Active objects only.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
// By name, or by path "/Root/Child" (a path may start with "Scene:" to name the scene).
SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false);

// Copies a template (or a live object with its children) under parent, or at the root of the
// active scene. References inside the copied tree point into the copy.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);

// Deferred to the end of the frame (or after `delay` scaled seconds).
void Destroy(SceneObject* object, float delay = 0);
void Destroy(Component* component);
// Moves a root object (its whole tree) into the persistent scene that is never unloaded.
void DontDestroyOnLoad(SceneObject* object);

}  // namespace Objects
}  // namespace nw
