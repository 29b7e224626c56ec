#pragma once
// Engine-side access to the private state of scenes and objects: creation without activation (for
// the loader), activation propagation, and teardown.
#include "engine/core/Scene.h"
#include "nw/Transform.h"

namespace nw {

class SceneAccess {
public:
    // Creates an inactive-in-hierarchy object in `scene` (under `parent` when given) with a
    // transform of class `transformClass` (Transform or a subclass); nothing is awoken yet.
    static SceneObject* CreateDetached(Scene& scene, std::string name, Transform* parent,
                                       const ClassInfo* transformClass = nullptr);
    // Adds a component without running hooks (the loader sets fields first).
    static Component* AddDetached(SceneObject& object, const ClassInfo& cls);
    static void SetActiveSelfQuiet(SceneObject& object, bool active) { object.activeSelf_ = active; }

    // Brings activeInHierarchy up to date below `object`, running creation, enable and disable hooks.
    static void RefreshActivation(SceneObject& object);

    // Marks the subtree destroyed so searches skip it now.
    static void MarkDestroyed(SceneObject& object);
    // Runs disable and destruction hooks of the subtree and deletes it.
    static void DestroyNow(SceneObject& object);
    static void DestroyComponentNow(Component& component);
    // Deletes every object of a scene, running their hooks first.
    static void DestroyAll(Scene& scene);

    // Moves a root object with its subtree to another scene.
    static void MoveToScene(SceneObject& root, Scene& target);

    static std::vector<SceneObject*>& roots(Scene& s) { return s.roots_; }

private:
    static void Activate(SceneObject& object, bool parentActive);
    static void Adopt(Scene& scene, SceneObject& object, std::unique_ptr<SceneObject> owned);
    static std::unique_ptr<SceneObject> Release(SceneObject& object);
    static void DetachFromParent(SceneObject& object);
    static void TearDownHooks(SceneObject& object);
};

}  // namespace nw
