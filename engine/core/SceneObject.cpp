/*
 * Creates, activates, searches and deletes the objects of a scene; SceneObject is the public face
 * and SceneAccess works on the private state. A new object goes through CreateDetached, which
 * links it into scene and hierarchy without hooks, and then through RefreshActivation, which runs
 * them. Two flags drive this: activeSelf_ is the object's own switch, activeInHierarchy_ combines
 * it with those of its ancestors. Deletion marks the subtree, runs its hooks, unlinks it and only
 * then frees it, so the hooks find the whole subtree still in memory. The scene owns its objects
 * through objects_, and each object remembers its slot there.
 */
#include "nw/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneAccess.h"
#include "nw/Transform.h"

#include <algorithm>

namespace nw {

const ClassInfo& SceneObject::GetClass() const { return ClassOf<SceneObject>(); }

void SceneObject::Bind(ClassBuilder<SceneObject>& b) {
    b.Property("name", &SceneObject::name)
        .Property("tag", &SceneObject::tag)
        .Property("layer", &SceneObject::layer)
        .Property("activeSelf", &SceneObject::activeSelf)
        .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .Method<bool>("SetActive", &SceneObject::SetActive);
}
NW_REGISTER(SceneObject)

Scene::~Scene() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    // A child belongs to its parent's scene, whichever scene is active; only an object without a
    // parent goes to the active one.
    Scene& scene = parent ? *parent->sceneObject()->scene() : Engine::Current().ActiveScene();
    SceneObject* o = SceneAccess::CreateDetached(scene, std::move(name), parent);
    SceneAccess::RefreshActivation(*o);
    return o;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    // Setting the same value again runs no hooks. Under an inactive parent only the flag changes,
    // and the hooks wait until the parent comes alive.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneAccess::RefreshActivation(*this);
}

Component* SceneObject::AddComponent(const ClassInfo& cls) {
    Component* c = SceneAccess::AddDetached(*this, cls);
    if (!c) return nullptr;
    // On an inactive object no hook runs here; Activate calls Awake when the object first comes
    // alive.
    if (activeInHierarchy_) {
        // Same order as for a whole object coming alive: creation, then enable.
        c->awoken_ = true;
        c->Awake();
        // Awake may have disabled or destroyed the component or switched its object off, so all
        // three are read again.
        if (c->enabled_ && !c->destroyed_ && activeInHierarchy_) {
            c->hooksEnabled_ = true;
            c->OnEnable();
            Engine::Current().RegisterBehaviour(c);
        }
    }
    return c;
}

Component* SceneObject::GetComponent(const ClassInfo& cls) const {
    // With several matches the one added first wins.
    for (const auto& c : components_)
        if (!c->destroyed_ && c->IsA(cls)) return c.get();
    return nullptr;
}

Component* SceneObject::GetComponentInChildren(const ClassInfo& cls, bool includeInactive) const {
    // An inactive object ends the search for its whole branch, as nothing below it can be active.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(cls)) return c;
    for (Transform* child : transform_->children())
        if (Component* c = child->sceneObject()->GetComponentInChildren(cls, includeInactive)) return c;
    return nullptr;
}

Component* SceneObject::GetComponentInParent(const ClassInfo& cls) const {
    // Starts at the object itself and climbs to the root; inactive objects are searched too.
    for (const SceneObject* o = this; o; o = o->transform_->parent() ? o->transform_->parent()->sceneObject() : nullptr)
        if (Component* c = o->GetComponent(cls)) return c;
    return nullptr;
}

std::string SceneObject::Path() const {
    std::string p = "/" + name_;
    // Puts each ancestor in front: "/Gun" becomes "/Arm/Gun" and then "/Player/Arm/Gun".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = "/" + t->sceneObject()->name() + p;
    return p;
}

// --- SceneAccess -----------------------------------------------------------------------------

SceneObject* SceneAccess::CreateDetached(Scene& scene, std::string name, Transform* parent,
                                         const ClassInfo* transformClass) {
    std::unique_ptr<SceneObject> owned(new SceneObject());
    SceneObject* o = owned.get();
    o->name_ = std::move(name);
    const ClassInfo& tc = transformClass ? *transformClass : ClassOf<Transform>();
    std::unique_ptr<Object> t = tc.create();
    auto* transform = static_cast<Transform*>(static_cast<Component*>(tc.cast(t.get())));
    // From here the raw pointer carries ownership, until components_ takes it below.
    t.release();
    transform->object_ = o;
    o->transform_ = transform;
    // The transform is the first component, so the loops that reset components from the back
    // delete it last.
    o->components_.emplace_back(transform);
    Adopt(scene, *o, std::move(owned));
    if (parent) {
        transform->parent_ = parent;
        parent->children_.push_back(transform);
    } else {
        scene.roots_.push_back(o);
    }
    return o;
}

Component* SceneAccess::AddDetached(SceneObject& object, const ClassInfo& cls) {
    // A class that cannot be created, or is no component, gives null, which AddComponent passes on
    // to its caller.
    if (!cls.create || cls.kind != ClassKind::Component) return nullptr;
    std::unique_ptr<Object> made = cls.create();
    auto* c = static_cast<Component*>(static_cast<Component*>(made.get()));
    made.release();
    c->object_ = &object;
    object.components_.emplace_back(c);
    return c;
}

void SceneAccess::Adopt(Scene& scene, SceneObject& object, std::unique_ptr<SceneObject> owned) {
    object.scene_ = &scene;
    // Read before the push, so it is the index the object is about to get.
    object.sceneSlot_ = scene.objects_.size();
    scene.objects_.push_back(std::move(owned));
}

std::unique_ptr<SceneObject> SceneAccess::Release(SceneObject& object) {
    Scene& scene = *object.scene_;
    size_t slot = object.sceneSlot_;
    std::unique_ptr<SceneObject> owned = std::move(scene.objects_[slot]);
    // Fills the gap with the last object instead of shifting the rest: releasing slot 1 of 5 moves
    // the object from slot 4 to slot 1 and updates its sceneSlot_. When the released object is
    // itself the last, its entry is already empty and must not be dereferenced. The order of
    // objects_ therefore means nothing.
    if (slot + 1 != scene.objects_.size()) {
        scene.objects_[slot] = std::move(scene.objects_.back());
        scene.objects_[slot]->sceneSlot_ = slot;
    }
    scene.objects_.pop_back();
    object.scene_ = nullptr;
    return owned;
}

void SceneAccess::RefreshActivation(SceneObject& object) {
    Transform* parent = object.transform_->parent();
    Activate(object, parent ? parent->sceneObject()->activeInHierarchy_ : true);
}

void SceneAccess::Activate(SceneObject& root, bool parentActive) {
    // Flags first, for the whole subtree, so a creation hook already sees its children active (or
    // inactive); then the hooks, in hierarchy order.
    struct Change {
        SceneObject* object;
        bool now;
    };
    std::vector<Change> changes;
    std::vector<std::pair<SceneObject*, bool>> stack{{&root, parentActive}};
    while (!stack.empty()) {
        auto [o, parentNow] = stack.back();
        stack.pop_back();
        // A destroyed object counts as inactive, so no hook can bring it or its children back to
        // life.
        bool now = parentNow && o->activeSelf_ && !o->destroyed_;
        // Only objects whose state flips get hooks; the children of the others are visited all the
        // same.
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changes.push_back({o, now});
        }
        auto& children = o->transform_->children_;
        // Pushed in reverse so that the first child is popped first, which gives parent before
        // child and siblings in order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back((*it)->object_, now);
    }

    Engine& engine = Engine::Current();
    ++engine.activationDepth_;
    for (const Change& change : changes) {
        SceneObject& o = *change.object;
        // A hook further up may have switched or destroyed this object meanwhile; whatever did so
        // has run its hooks already.
        if (o.activeInHierarchy_ != change.now || (change.now && o.destroyed_)) continue;
        // Index loop: hooks may add components to this object.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (c->destroyed_) continue;
            if (change.now) {
                // Awake runs once in a component's life. The flag is set before the call, so a
                // nested activation started inside Awake does not run it again.
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                // Awake may have changed any of these, and a nested pass may already have enabled
                // the component.
                if (c->enabled_ && !c->hooksEnabled_ && o.activeInHierarchy_) {
                    c->hooksEnabled_ = true;
                    c->OnEnable();
                    engine.RegisterBehaviour(c);
                }
            } else {
                // Pairs OnDisable with an earlier OnEnable: a component that was never enabled
                // gets neither call.
                if (c->hooksEnabled_) {
                    c->hooksEnabled_ = false;
                    engine.UnregisterBehaviour(c);
                    c->OnDisable();
                }
                // Routines end with their object's activation.
                engine.scheduler().StopAll(c);
            }
        }
    }
    --engine.activationDepth_;
}

void SceneAccess::MarkDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    for (Transform* child : object.transform_->children_) MarkDestroyed(*child->object_);
}

void SceneAccess::TearDownHooks(SceneObject& o) {
    Engine& engine = Engine::Current();
    // Every component of the object is disabled before the first OnDestroy runs. Both loops go by
    // index because a hook may add components, which can move the vector's buffer.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->hooksEnabled_) {
            c->hooksEnabled_ = false;
            engine.UnregisterBehaviour(c);
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        engine.scheduler().StopAll(c);
        engine.scheduler().CancelInvokes(c, nullptr);
        // OnDestroy is only for components whose Awake ran. The flag goes up first, so
        // GetComponent no longer returns the component during its own hook.
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
        c->destroyed_ = true;
    }
    o.activeInHierarchy_ = false;
    // A copy, since hooks may change the child list during the walk.
    std::vector<Transform*> children = o.transform_->children_;
    for (Transform* child : children) TearDownHooks(*child->object_);
}

void SceneAccess::DetachFromParent(SceneObject& o) {
    Transform* t = o.transform_;
    if (t->parent_) {
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
    } else if (o.scene_) {
        std::erase(o.scene_->roots_, &o);
    }
}

void SceneAccess::DestroyNow(SceneObject& object) {
    // Has to come before the hooks: Activate treats marked objects as inactive, so a hook cannot
    // switch part of the dying subtree on again.
    MarkDestroyed(object);
    TearDownHooks(object);
    // Needs scene_ to find the list of roots, and Release clears that field.
    DetachFromParent(object);
    // Delete children first, then the object itself.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* child : o->transform_->children_) stack.push_back(child->object_);
    }
    // A parent enters the list before its children, so walking it backwards frees the deepest
    // objects first and never reads a freed child list.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        std::unique_ptr<SceneObject> owned = Release(**it);
        // Components go while their object still exists, the last added first.
        for (auto ci = owned->components_.rbegin(); ci != owned->components_.rend(); ++ci) ci->reset();
    }
}

void SceneAccess::DestroyComponentNow(Component& c) {
    SceneObject& o = *c.object_;
    if (&c == o.transform_) return;  // the transform goes with its object
    Engine& engine = Engine::Current();
    if (c.hooksEnabled_) {
        c.hooksEnabled_ = false;
        engine.UnregisterBehaviour(&c);
        c.OnDisable();
    }
    engine.scheduler().StopAll(&c);
    engine.scheduler().CancelInvokes(&c, nullptr);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    // Frees the component, so the caller's reference dangles after this.
    std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void SceneAccess::DestroyAll(Scene& scene) {
    // A copy, because hooks may add or remove roots meanwhile.
    std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* r : roots) {
        MarkDestroyed(*r);
    }
    // All roots are marked by now, so a hook in one tree cannot reactivate objects in another.
    for (SceneObject* r : roots) TearDownHooks(*r);
    for (SceneObject* r : roots) {
        DetachFromParent(*r);
    }
    // Hooks may have created objects in this scene meanwhile; delete whatever is left.
    scene.roots_.clear();
    for (auto& o : scene.objects_)
        for (auto ci = o->components_.rbegin(); ci != o->components_.rend(); ++ci) ci->reset();
    scene.objects_.clear();
}

void SceneAccess::MoveToScene(SceneObject& root, Scene& target) {
    if (root.scene_ == &target) return;
    // Must precede Release, which clears the scene_ that leads to the old list of roots.
    DetachFromParent(root);
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        std::unique_ptr<SceneObject> owned = Release(*o);
        // Only ownership and slot change; the links between parents and children inside the
        // subtree stay as they are.
        Adopt(target, *o, std::move(owned));
        for (Transform* child : o->transform_->children_) stack.push_back(child->object_);
    }
    target.roots_.push_back(&root);
}

}  // namespace nw
