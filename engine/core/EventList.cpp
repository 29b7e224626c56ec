/*
 * Turns JSON lists of calls into bound component methods, fires them and writes them back as JSON.
 * Decoding settles for each call whether its arguments are fixed or come from the event; firing
 * only follows that choice, so name lookup and argument decoding cost nothing at invoke time. A
 * fixed call carries a closure over its decoded values, while an open one has none and needs the
 * event's value.
 */
#include "nw/EventList.h"

#include "engine/reflect/Codecs.h"
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/Log.h"

#include <fmt/format.h>

namespace nw {

const ClassInfo& Asset::GetClass() const { return ClassOf<Asset>(); }
NW_REGISTER(Asset)
NW_REGISTER(Template)

void InvokeEventCall(const EventCall& call, const void* dynamic) {
    Component* target = call.target.Get();
    if (!target) return;  // a destroyed target is skipped
    // The method table works on untyped pointers, so the owner's cast must turn the Component
    // pointer into the address the method expects.
    void* self = call.method->owner->cast(target);
    // A fixed argument wins over the event's value. An open call fired with a null value does
    // nothing.
    if (call.fixed) call.fixed(self);
    else if (call.method->arity >= 1 && dynamic) call.method->invokeRaw(self, dynamic);
}

namespace detail {

// Calls gather in a local list and replace `out` only after the last entry succeeds, so a bad
// third entry leaves the old list whole. Null clears the list.
bool DecodeEventCalls(const Json& j, std::vector<EventCall>& out, std::type_index argType, ValueContext& ctx) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_array()) return ctx.Fail("an array of calls [{\"target\": ..., \"call\": \"Class.Operation\"}]", j);
    std::vector<EventCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        ScopedPointer p(ctx, std::to_string(i));
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("call") || !c["call"].is_string())
            return ctx.Fail("{\"target\": REF, \"call\": \"Class.Operation\", \"arg\": VALUE?}", c);
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
                ScopedPointer k(ctx, it.key());
                return ctx.Fail("target, call or arg", Json(it.key()), "unknown key");
            }
        std::string callName = c["call"].get<std::string>();
        // Splits at the last dot: "Door.Open" gives class "Door" and operation "Open". "Open",
        // ".Open" and "Door." are refused.
        size_t dot = callName.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == callName.size()) {
            ScopedPointer k(ctx, "call");
            return ctx.Fail("\"Class.Operation\"", c["call"]);
        }
        std::string className = callName.substr(0, dot), opName = callName.substr(dot + 1);
        const ClassInfo* cls = ClassRegistry::Get().Find(className);
        if (!cls || cls->kind != ClassKind::Component) {
            ScopedPointer k(ctx, "call");
            return ctx.Fail("a component class", Json(className), "unknown class");
        }
        const Json* arg = c.contains("arg") ? &c["arg"] : nullptr;
        const MethodInfo* chosen = nullptr;
        auto methods = cls->FindMethods(opName);
        // A missing "arg" is an empty argument set, which differs from an explicit null: that
        // counts as one given value.
        const CallArgs given = arg ? CallArgs{{*arg}, {}} : CallArgs{};
        // Overloads are tried in the order FindMethods gives them, and the first that accepts the
        // arguments wins.
        for (const MethodInfo* m : methods) {
            if (AcceptsArgs(*m, given, ctx)) {
                chosen = m;
                break;
            }
        }
        // Without a fixed argument, an operation taking the list's own argument type (first, the
        // rest with defaults) receives it.
        auto takesOwnArg = [&](const MethodInfo& m) {
            if (m.arity < 1 || m.argType != argType) return false;
            for (size_t k = 1; k < m.args.size(); ++k)
                if (!m.args[k].byDefault) return false;
            return true;
        };
        if (!chosen && !arg && argType != typeid(void))
            for (const MethodInfo* m : methods)
                if (takesOwnArg(*m)) {
                    chosen = m;
                    break;
                }
        if (!chosen) {
            ScopedPointer k(ctx, arg ? "arg" : "call");
            // An unknown name and a known name with unsuitable arguments fail differently; the
            // second lists the forms that exist.
            if (methods.empty()) return ctx.Fail("an operation of " + className, Json(opName), "unknown operation");
            std::string forms;
            for (const MethodInfo* m : methods) forms += (forms.empty() ? "" : " or ") + fmt::format("{}({})", opName, m->argTypeName);
            return ctx.Fail(callName + " called as " + forms, arg ? *arg : Json(nullptr), "no matching operation");
        }
        EventCall call;
        call.cls = cls;
        call.method = chosen;
        Object* target = nullptr;
        {
            ScopedPointer k(ctx, "target");
            if (!ctx.ResolveRef(c["target"], *cls, target)) return false;
        }
        if (!ctx.CheckOnly()) {
            call.target = Ref<Component>(static_cast<Component*>(target));
            // An operation whose own-type argument also has a default may have matched with no
            // arguments. It stays open here, so it gets the event's value instead of its default.
            if (arg || !takesOwnArg(*chosen) || argType == typeid(void)) {
                // Decoded once; the call and the console's read-back share the values.
                auto values = std::make_shared<std::vector<Value>>();
                if (!DecodeArgs(*chosen, given, ctx, *values)) return false;
                auto ptrs = std::make_shared<std::vector<void*>>();
                for (Value& v : *values) ptrs->push_back(v.get());
                // `ptrs` points into `values`, so the closure holds both, and the vector must not
                // grow once the pointers are taken.
                call.fixed = [method = chosen, values, ptrs](void* self) { method->invoke(self, ptrs->data(), nullptr); };
                // Shares ownership of the whole vector while pointing at its first value.
                if (arg) call.arg = std::shared_ptr<const Value>(values, &values->front());
            }
        }
        calls.push_back(std::move(call));
    }
    if (!ctx.CheckOnly()) out = std::move(calls);
    return true;
}

Json EncodeEventCalls(const std::vector<EventCall>& calls, ValueContext& ctx) {
    Json j = Json::array();
    for (const EventCall& c : calls) {
        // The target is written as its scene object; the class in "call" tells which component is
        // meant. A destroyed target is encoded as a null reference.
        Json call = {{"target", ctx.EncodeRef(c.target.Get() ? c.target->sceneObject() : nullptr)},
                     {"call", c.cls->name + "." + c.method->name}};
        // Only an argument given in the data is written. Values filled from defaults are left out,
        // so decoding again takes the defaults afresh.
        if (c.arg) call["arg"] = EncodeValue(*c.arg->type(), c.arg->get(), ctx);
        j.push_back(std::move(call));
    }
    return j;
}

}  // namespace detail
}  // namespace nw
