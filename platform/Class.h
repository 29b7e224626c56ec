#pragma once
// Class bind tables. Each engine class states its fields and public operations once, in a static
// Bind function beside its definition; the scene loader, event lists and the console all read that
// one table, and nothing else reflects.
//
//   class Door : public nw::Component {
//       NW_COMPONENT(Door, nw::Component)
//   public:
//       float openAngle = 90;
//       void Open();
//       static void Bind(nw::ClassBuilder<Door>& b) {
//           b.Field("openAngle", &Door::openAngle).Method("Open", &Door::Open);
//       }
//   };
//   NW_REGISTER(Door)   // in Door.cpp: makes the class known by name before any scene loads
#include "platform/Codec.h"
#include "platform/MathCodecs.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace nw {

enum class ClassKind { Abstract, Component, Asset, Struct, SceneObject };

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool readOnly = false;
    const ClassInfo* owner = nullptr;
    // self is the owner class's pointer (see ClassInfo::Cast). In check-only mode self may be null:
    // the value is then decoded into a scratch value and dropped.
    std::function<bool(void* self, const Json&, ValueContext&)> set;
    std::function<Json(const void* self, ValueContext&)> get;
    std::function<Json()> schema;
};

struct MethodInfo {
    std::string name;
    int arity = 0;  // 0 or 1
    std::string argTypeName;
    std::type_index argType = typeid(void);
    const ClassInfo* owner = nullptr;
    // Calls with a JSON argument (or none); returns the result as JSON (null for void).
    std::function<bool(void* self, const Json* arg, ValueContext&, Json* result)> invokeJson;
    // Decodes a fixed argument once and returns a call that reuses it; empty on a bad argument.
    std::function<std::function<void(void* self)>(const Json* arg, ValueContext&)> bindFixed;
    // Calls with a typed argument held in memory (event lists that pass their own value).
    std::function<void(void* self, const void* arg)> invokeRaw;
    bool AcceptsArg(const Json& arg, ValueContext& ctx) const;
};

class ClassInfo {
public:
    std::string name;
    ClassKind kind = ClassKind::Abstract;
    const ClassInfo* base = nullptr;
    std::type_index type = typeid(void);
    uint32_t hooks = 0;  // which frame hooks the class overrides
    std::function<std::unique_ptr<Object>()> create;  // components and assets only
    void* (*cast)(Object*) = nullptr;                 // Object* to this class's pointer

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    bool IsA(const ClassInfo& other) const {
        for (const ClassInfo* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }
    // Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    std::vector<const MethodInfo*> FindMethods(std::string_view method) const;
    // Every field of the class and its bases, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
};

class ClassRegistry {
public:
    static ClassRegistry& Get();
    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    const std::vector<ClassInfo*>& All() const { return classes_; }
    void Add(ClassInfo* info);

private:
    std::vector<ClassInfo*> classes_;
    // By name: the loader looks classes up for every component it reads.
    std::unordered_map<std::string_view, const ClassInfo*> byName_;
};

template <typename T> const ClassInfo& ClassOf();

template <typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A field read and written by scene data and the console.
    template <typename V>
    ClassBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<V>::TypeName();
        f.owner = &info_;
        f.set = [member](void* self, const Json& j, ValueContext& ctx) {
            if (!self) {
                V scratch{};
                return Codec<V>::Decode(j, scratch, ctx);
            }
            return Codec<V>::Decode(j, static_cast<T*>(self)->*member, ctx);
        };
        f.get = [member](const void* self, ValueContext& ctx) {
            return Codec<V>::Encode(static_cast<const T*>(self)->*member, ctx);
        };
        f.schema = [] { return Codec<V>::Schema(); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value read through a getter (read-only unless a setter is given).
    template <typename V>
    ClassBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V) = nullptr) {
        using D = std::decay_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<D>::TypeName();
        f.owner = &info_;
        f.readOnly = setter == nullptr;
        f.get = [getter](const void* self, ValueContext& ctx) {
            return Codec<D>::Encode((static_cast<const T*>(self)->*getter)(), ctx);
        };
        if (setter) {
            f.set = [setter](void* self, const Json& j, ValueContext& ctx) {
                D value{};
                if (!Codec<D>::Decode(j, value, ctx)) return false;
                if (self) (static_cast<T*>(self)->*setter)(value);
                return true;
            };
        }
        f.schema = [] { return Codec<D>::Schema(); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A public operation with no argument. Overloads share a name; the argument picks one.
    template <typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.owner = &info_;
        m.invokeJson = [fn](void* self, const Json*, ValueContext& ctx, Json* result) {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T*>(self)->*fn)();
                if (result) *result = nullptr;
            } else {
                auto r = (static_cast<T*>(self)->*fn)();
                if (result) *result = Codec<std::decay_t<R>>::Encode(r, ctx);
            }
            return true;
        };
        m.bindFixed = [fn](const Json*, ValueContext&) -> std::function<void(void*)> {
            return [fn](void* self) { (static_cast<T*>(self)->*fn)(); };
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    template <typename A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A)) {
        using D = std::decay_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 1;
        m.argTypeName = Codec<D>::TypeName();
        m.argType = typeid(D);
        m.owner = &info_;
        m.invokeJson = [fn](void* self, const Json* arg, ValueContext& ctx, Json* result) {
            D value{};
            if (!arg || !Codec<D>::Decode(*arg, value, ctx)) return false;
            if constexpr (std::is_void_v<R>) {
                (static_cast<T*>(self)->*fn)(value);
                if (result) *result = nullptr;
            } else {
                auto r = (static_cast<T*>(self)->*fn)(value);
                if (result) *result = Codec<std::decay_t<R>>::Encode(r, ctx);
            }
            return true;
        };
        m.bindFixed = [fn](const Json* arg, ValueContext& ctx) -> std::function<void(void*)> {
            auto value = std::make_shared<D>();
            if (!arg || !Codec<D>::Decode(*arg, *value, ctx)) return {};
            return [fn, value](void* self) { (static_cast<T*>(self)->*fn)(*value); };
        };
        m.invokeRaw = [fn](void* self, const void* arg) {
            (static_cast<T*>(self)->*fn)(*static_cast<const D*>(arg));
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // Selects one overload: b.Method<int>("LoadScene", &X::LoadScene).
    template <typename A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A), std::type_identity<A>) {
        return Method<A, R>(std::move(name), fn);
    }

private:
    ClassInfo& info_;
};

namespace detail {

template <typename T>
concept HasOwnBind = requires(ClassBuilder<T>& b) { T::Bind(b); };

template <typename T>
ClassInfo& MakeClassInfo() {
    auto* info = new ClassInfo();  // lives for the program, as do all bind tables
    info->name = T::StaticClassName();
    info->type = typeid(T);
    if constexpr (!std::is_same_v<typename T::BaseClass, void>) info->base = &ClassOf<typename T::BaseClass>();
    if constexpr (std::is_base_of_v<Object, T>) {
        info->cast = [](Object* o) -> void* { return static_cast<T*>(o); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->create = [] { return std::unique_ptr<Object>(new T()); };
        info->kind = T::StaticClassKind();
    } else {
        info->kind = ClassKind::Struct;
    }
    if constexpr (requires { T::StaticHookMask(); }) info->hooks = T::StaticHookMask();
    ClassRegistry::Get().Add(info);
    if constexpr (HasOwnBind<T>) {
        ClassBuilder<T> builder(*info);
        T::Bind(builder);
    }
    return *info;
}

template <typename T>
struct Registrar {
    Registrar() { (void)ClassOf<T>(); }
};

}  // namespace detail

template <typename T>
const ClassInfo& ClassOf() {
    static ClassInfo& info = detail::MakeClassInfo<T>();
    return info;
}

template <typename T>
bool Object::IsA() const {
    return IsA(ClassOf<T>());
}

// Records and other plain structs held in fields: decoded from a JSON object field by field.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_same_v<typename T::IsBoundStruct, std::true_type>>> {
    static std::string TypeName() { return T::StaticClassName(); }
    static bool Decode(const Json& j, T& out, ValueContext& ctx) {
        if (!j.is_object()) return ctx.Fail("an object of " + TypeName(), j);
        const ClassInfo& cls = ClassOf<T>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = cls.FindField(it.key());
            ScopedPointer p(ctx, it.key());
            if (!f || !f->set) return ctx.Fail("a field of " + cls.name, Json(it.key()), "unknown field");
            if (!f->set(ctx.CheckOnly() ? nullptr : &out, it.value(), ctx)) return false;
        }
        return true;
    }
    static Json Encode(const T& v, ValueContext& ctx) {
        Json j = Json::object();
        for (const FieldInfo* f : ClassOf<T>().AllFields()) j[f->name] = f->get(&v, ctx);
        return j;
    }
    static Json Schema() { return {{"$ref", "#/$defs/" + TypeName()}}; }
};

}  // namespace nw

#define NW_CLASS_COMMON_(Type, Base)                                         \
public:                                                                      \
    using ThisClass = Type;                                                  \
    using BaseClass = Base;                                                  \
    static constexpr const char* StaticClassName() { return #Type; }         \
    const ::nw::ClassInfo& GetClass() const override { return ::nw::ClassOf<Type>(); }

// For components (anything derived from nw::Component).
#define NW_COMPONENT(Type, Base)                                             \
    NW_CLASS_COMMON_(Type, Base)                                             \
    static constexpr ::nw::ClassKind StaticClassKind() { return ::nw::ClassKind::Component; } \
    static uint32_t StaticHookMask() { return ::nw::detail::HookMaskOf<Type>(); } \
private:

// For shared data assets (anything derived from nw::Asset).
#define NW_ASSET(Type, Base)                                                 \
    NW_CLASS_COMMON_(Type, Base)                                             \
    static constexpr ::nw::ClassKind StaticClassKind() { return ::nw::ClassKind::Asset; } \
private:

// For plain records held in fields and lists.
#define NW_STRUCT(Type)                                                      \
public:                                                                      \
    using ThisClass = Type;                                                  \
    using BaseClass = void;                                                  \
    using IsBoundStruct = std::true_type;                                    \
    static constexpr const char* StaticClassName() { return #Type; }

#define NW_CONCAT_INNER_(a, b) a##b
#define NW_CONCAT_(a, b) NW_CONCAT_INNER_(a, b)
// Registers a class by name at start-up (put it in the class's .cpp).
#define NW_REGISTER(Type) \
    static const ::nw::detail::Registrar<Type> NW_CONCAT_(nwRegistrar_, __COUNTER__){};
