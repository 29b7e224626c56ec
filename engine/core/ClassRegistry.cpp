#include "nw/Class.h"


#include <cstdio>
#include <cstdlib>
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

bool MethodInfo::invokeRaw(void* self, const void* first) const {
    if (args.empty()) return false;
    // Arguments are taken by value or const reference, so the defaults are passed as they are.
    std::vector<void*> ptrs(args.size());
    ptrs[0] = const_cast<void*>(first);
    for (size_t i = 1; i < args.size(); ++i) {
        if (!args[i].byDefault) return false;
        ptrs[i] = args[i].byDefault->get();
    }
    invoke(self, ptrs.data(), nullptr);
    return true;
}

void BindFailure(const std::string& what) {
    std::fprintf(stderr, "bind table: %s\n", what.c_str());
    std::abort();
}

}  // namespace nw
