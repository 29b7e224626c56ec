#pragma once
// Components: the behaviours attached to scene objects. The engine calls the hooks below in the
// order of the frame loop; a class overrides the ones it needs.
#include "nw/Class.h"
#include "nw/Ref.h"
#include "nw/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class SceneObject;
class Transform;
class Collider;
struct Collision;

namespace Hook {
enum : uint32_t {
    Update = 1u << 0,
    FixedUpdate = 1u << 1,
    LateUpdate = 1u << 2,
    PostRender = 1u << 3,
    Contacts = 1u << 4,  // any trigger or collision hook
};
}

// A cancellable delayed or repeating call owned by a component.
struct InvokeHandle {
    uint32_t index = 0, generation = 0;
    explicit operator bool() const { return index != 0; }
};

class Component : public Object {
public:
    using ThisClass = Component;
    using BaseClass = void;
    static constexpr const char* StaticClassName() { return "Component"; }
    static constexpr ClassKind StaticClassKind() { return ClassKind::Abstract; }
    const ClassInfo& GetClass() const override;
    static void Bind(ClassBuilder<Component>& b);

    Component();
    ~Component() override;

    SceneObject& GetSceneObject() const { return *object_; }
    SceneObject* sceneObject() const { return object_; }
    Transform& transform() const;
    const std::string& name() const;

    // A disabled component gets no frame hooks; its routines keep running (they end with the object).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Start has run (no physics report or frame step reaches a component before it).
    bool hasStarted() const { return started_; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Routines: C++ coroutines resumed by the frame loop. They end when this component's object is
    // deactivated or destroyed, or when stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed and repeating calls in scaled time, owned by this component and dropped with it.
    InvokeHandle Invoke(std::function<void()> fn, float delay);
    InvokeHandle InvokeRepeating(std::function<void()> fn, float delay, float repeatRate);
    // The same by the name of a bound operation with no argument.
    InvokeHandle Invoke(std::string_view method, float delay);
    InvokeHandle InvokeRepeating(std::string_view method, float delay, float repeatRate);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    void CancelInvoke(InvokeHandle handle);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();

    // Hooks, in frame-loop order. Creation runs once, the first time the object is active.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend struct ComponentAccess;
    friend class Engine;
    friend class SceneAccess;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool hooksEnabled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    uint32_t routineCount_ = 0;
    uint32_t firstRoutine_ = 0;  // head of this component's routines in the scheduler (0: none)
    uint32_t invokeCount_ = 0;
    int32_t listIndex_ = -1;  // slot in the engine's list of running behaviours
};

namespace detail {
// Which frame hooks T overrides, found from where the name resolves: a class that declares its
// own Update has `&T::Update` of type `void (X::*)()` with X below Component.
template <typename T>
uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Hook::Update;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= Hook::FixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Hook::LateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPostRender), void (Component::*)()>) mask |= Hook::PostRender;
    using OnTrigger = void (Component::*)(Collider&);
    using OnCollision = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>)
        mask |= Hook::Contacts;
    return mask;
}
}  // namespace detail

}  // namespace nw

#include "nw/SceneObject.h"

namespace nw {
template <typename T> T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(ClassOf<T>()));
}
template <typename T> T* SceneObject::GetComponent() const {
    return static_cast<T*>(GetComponent(ClassOf<T>()));
}
template <typename T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->IsA(ClassOf<T>())) out.push_back(static_cast<T*>(c.get()));
    return out;
}
template <typename T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return static_cast<T*>(GetComponentInChildren(ClassOf<T>(), includeInactive));
}
template <typename T> T* SceneObject::GetComponentInParent() const {
    return static_cast<T*>(GetComponentInParent(ClassOf<T>()));
}


template <typename T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }
}  // namespace nw
