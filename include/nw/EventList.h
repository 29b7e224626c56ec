#pragma once
// Event lists: ordered calls authored in scene data (target object, Class.Operation, an optional
// fixed argument), resolved when the scene loads, plus listeners added from code. An empty list
// does nothing. EventList<float> passes its own value to calls that have no fixed argument.
#include "nw/Class.h"
#include "nw/Ref.h"
#include "nw/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

namespace nw {

class Component;

// One authored call, already resolved to a component and a bound operation.
struct EventCall {
    Ref<Component> target;
    const ClassInfo* cls = nullptr;
    const MethodInfo* method = nullptr;
    std::function<void(void*)> fixed;  // set when the call carries its own argument (or takes none)
    std::shared_ptr<const Value> arg;  // the authored argument, for the console and copies
};

// Runs one authored call; dynamic is the list's own argument (or null).
void InvokeEventCall(const EventCall& call, const void* dynamic);

template <typename... Args>
class EventList {
    static_assert(sizeof...(Args) <= 1, "event lists pass at most one argument");

public:
    using Listener = std::function<void(Args...)>;

    // Authored calls first, in order, then listeners in the order added. Listeners added or
    // removed while the list runs take effect from the next Invoke.
    void Invoke(Args... args) const {
        for (const EventCall& call : calls_) {
            if constexpr (sizeof...(Args) == 0) {
                InvokeEventCall(call, nullptr);
            } else {
                InvokeWithArg(call, args...);
            }
        }
        listeners_.Raise(args...);
    }

    // A listener that runs while owner lives: skipped and dropped once the owner is destroyed.
    // Returns an id for RemoveListener.
    int AddListener(Ref<Object> owner, Listener l) { return listeners_.Connect(owner, std::move(l)); }
    // A listener with no owner, for captures that outlive the list.
    int AddListener(Listener l) { return listeners_.Connect(std::move(l)); }
    void RemoveListener(int id) { listeners_.Disconnect(id); }
    void RemoveAllListeners() { listeners_.DisconnectAll(); }

    bool Empty() const { return calls_.empty() && listeners_.Empty(); }
    int CallCount() const { return static_cast<int>(calls_.size()); }
    int ListenerCount() const { return listeners_.Count(); }
    const std::vector<EventCall>& calls() const { return calls_; }
    std::vector<EventCall>& mutableCalls() { return calls_; }

private:
    template <typename A>
    static void InvokeWithArg(const EventCall& call, const A& a) {
        InvokeEventCall(call, &a);
    }
    std::vector<EventCall> calls_;
    Signal<Args...> listeners_;
};

// Event lists are described for the engine's codecs: their authored calls and the type of the
// list's own argument.
template <typename... Args>
struct TypeDescriber<EventList<Args...>> {
    static void Fill(TypeDesc& d) {
        d.kind = TypeKind::EventList;
        d.name = "event list";
        if constexpr (sizeof...(Args) == 1) d.eventArg = typeid(std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>);
        d.eventCalls = [](void* v) { return &static_cast<EventList<Args...>*>(v)->mutableCalls(); };
    }
};

}  // namespace nw
