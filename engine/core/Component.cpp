/*
 * Gives components their enabled state, routines and delayed calls. Switching a component on or
 * off runs its hooks and enters it in, or takes it from, the current engine's lists, provided its
 * object is active. Routines and invokes go to that engine's scheduler with the component as
 * owner, so they can be stopped per component. An invoke by name is first turned into a function
 * through the reflected methods of the class.
 */
#include "nw/Component.h"

#include "engine/core/Engine.h"
#include "nw/Log.h"
#include "nw/Transform.h"

namespace nw {

const ClassInfo& Component::GetClass() const { return ClassOf<Component>(); }

void Component::Bind(ClassBuilder<Component>& b) {
    // Writing the property goes through SetEnabled, so a reflected change runs the same hooks as a
    // direct call.
    b.Property("enabled", &Component::enabled, &Component::SetEnabled);
}
NW_REGISTER(Component)

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    Engine& engine = Engine::Current();
    if (enabled && !hooksEnabled_) {
        hooksEnabled_ = true;
        OnEnable();
        // RegisterBehaviour queues Start if it has not run yet, so on this path OnEnable comes
        // before Start.
        engine.RegisterBehaviour(this);
    } else if (!enabled && hooksEnabled_) {
        hooksEnabled_ = false;
        engine.UnregisterBehaviour(this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like an inactive object's, a destroyed component's routine never runs.
    if (destroyed_ || !object_ || !object_->activeInHierarchy()) {
        Log::Warning("Routine not started: \"{}\" is inactive", object_ ? object_->name() : std::string("?"));
        return {};
    }
    return Engine::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().scheduler().Stop(handle); }
void Component::StopAllRoutines() { Engine::Current().scheduler().StopAll(this); }

InvokeHandle Component::Invoke(std::function<void()> fn, float delay) {
    // The single call passes -1 where InvokeRepeating passes its rate. A plain function has no
    // name, so `{}` stands in its place.
    return Engine::Current().scheduler().Invoke(this, std::move(fn), {}, delay, -1);
}

InvokeHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float repeatRate) {
    return Engine::Current().scheduler().Invoke(this, std::move(fn), {}, delay, repeatRate);
}

namespace {
// Operations without an argument decode nothing, so they need no real context.
struct NoValues final : ValueContext {
    bool ResolveRef(const Json&, const ClassInfo&, Object*&) override { return false; }
    Json EncodeRef(const Object*) override { return nullptr; }
};

// FindMethods lists the most derived class first, so its version without parameters wins over a
// base's; overloads that take arguments are skipped. The returned call holds a Ref and not the
// bare pointer, and does nothing if the Ref yields null when it fires. The cast goes through the
// class that declares the method, which may be a base of the actual one.
std::function<void()> BoundCall(Component* self, std::string_view method) {
    for (const MethodInfo* m : self->GetClass().FindMethods(method)) {
        if (m->arity != 0) continue;
        NoValues none;
        auto call = m->bindFixed(nullptr, none);
        const ClassInfo* owner = m->owner;
        Ref<Component> ref(self);
        return [ref, call, owner] {
            if (Component* c = ref.Get()) call(owner->cast(c));
        };
    }
    Log::Error("{} has no operation {} to invoke", self->GetClass().name, method);
    return {};
}
}  // namespace

InvokeHandle Component::Invoke(std::string_view method, float delay) {
    auto fn = BoundCall(this, method);
    // An unknown name has been logged by now; the empty handle means nothing was scheduled.
    if (!fn) return {};
    return Engine::Current().scheduler().Invoke(this, std::move(fn), std::string(method), delay, -1);
}

InvokeHandle Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    auto fn = BoundCall(this, method);
    if (!fn) return {};
    return Engine::Current().scheduler().Invoke(this, std::move(fn), std::string(method), delay, repeatRate);
}

bool Component::IsInvoking() const { return Engine::Current().scheduler().IsInvoking(this, nullptr); }
bool Component::IsInvoking(std::string_view method) const {
    std::string name(method);
    return Engine::Current().scheduler().IsInvoking(this, &name);
}
void Component::CancelInvoke(InvokeHandle handle) { Engine::Current().scheduler().CancelInvoke(this, handle); }
void Component::CancelInvoke(std::string_view method) {
    std::string name(method);
    Engine::Current().scheduler().CancelInvokes(this, &name);
}
void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvokes(this, nullptr); }

}  // namespace nw
