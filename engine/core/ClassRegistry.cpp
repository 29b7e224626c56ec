#include "platform/Class.h"

#include <fmt/format.h>

#include <unordered_map>

namespace nw {

ClassRegistry& ClassRegistry::Get() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Add(ClassInfo* info) {
    classes_.push_back(info);
    // A concrete class wins over an abstract one of the same name (class templates register once
    // per instantiation under one name); otherwise the first one registered stays.
    auto [it, added] = byName_.emplace(info->name, info);
    if (!added && !it->second->create && info->create) it->second = info;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    for (const ClassInfo* c : classes_)
        if (c->type == type) return c;
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

std::vector<const MethodInfo*> ClassInfo::FindMethods(std::string_view method) const {
    std::vector<const MethodInfo*> out;
    for (const ClassInfo* c = this; c; c = c->base)
        for (const MethodInfo& m : c->methods)
            if (m.name == method) out.push_back(&m);
    return out;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.insert(chain.begin(), c);
    std::vector<const FieldInfo*> out;
    for (const ClassInfo* c : chain)
        for (const FieldInfo& f : c->fields) out.push_back(&f);
    return out;
}

bool MethodInfo::AcceptsArg(const Json& arg, ValueContext& ctx) const {
    if (arity != 1) return false;
    // Decoding into a scratch value with the fixed-argument binder tells whether it fits.
    struct Probe : ValueContext {
        ValueContext& outer;
        explicit Probe(ValueContext& o) : outer(o) { checkOnly_ = true; }
        bool ResolveRef(const Json& v, const ClassInfo& wanted, Object*& out) override {
            return outer.ResolveRef(v, wanted, out);
        }
        Json EncodeRef(const Object* t) override { return outer.EncodeRef(t); }
    } probe(ctx);
    return static_cast<bool>(bindFixed(&arg, probe));
}

std::string ValueContext::Pointer() const {
    std::string p;
    for (const std::string& t : pointer_) {
        p += '/';
        for (char ch : t) {
            if (ch == '~') p += "~0";
            else if (ch == '/') p += "~1";
            else p += ch;
        }
    }
    return p;
}

bool ValueContext::Fail(const std::string& expected, const Json& found, const std::string& why) {
    if (failed_) return false;  // keep the first, innermost failure
    failed_ = true;
    errorPointer_ = Pointer();
    error_ = why.empty() ? fmt::format("expected {}, found {}", expected, DescribeJson(found))
                         : fmt::format("{}: expected {}, found {}", why, expected, DescribeJson(found));
    return false;
}

std::string DescribeJson(const Json& j) {
    auto brief = [](std::string s) {
        if (s.size() > 60) s = s.substr(0, 57) + "...";
        return s;
    };
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return fmt::format("bool {}", j.get<bool>());
        case Json::value_t::string: return brief(fmt::format("string {}", j.dump()));
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return fmt::format("number {}", j.dump());
        case Json::value_t::array: return brief(fmt::format("an array of {} {}", j.size(), j.dump()));
        case Json::value_t::object: return brief(fmt::format("an object {}", j.dump()));
        default: return "a value";
    }
}

}  // namespace nw
