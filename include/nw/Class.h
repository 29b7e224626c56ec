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
//
// Operations take any number of arguments; names (and defaults) make them callable by name from
// the console: b.Method("Spawn", &Spawner::Spawn, {"count", nw::Arg("delay", 0.5f)}).
// Classes of statics (NW_STATIC_CLASS) bind static fields and functions the same way:
// b.Field("currentLevelNo", &Gameconstent::currentLevelNo).
// A field's type is described by nw/Type.h; the JSON codecs that read and write it live in
// the engine, so no game file pays for them.
#include "nw/Object.h"
#include "nw/Type.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nw {

// Static: a class of static fields and operations only (settings tables, preference facades);
// the console and settings files reach it by name, nothing creates one.
enum class ClassKind { Abstract, Component, Asset, Struct, SceneObject, Static };

// The JSON side of fields and operations lives in the engine (engine/reflect/Codecs.h). The members
// below that take JSON are templates that forward there, so they compile only where the codecs are
// included and game code never pays for them.

struct FieldInfo {
    std::string name;
    std::string typeName;
    const TypeDesc* type = nullptr;
    bool readOnly = false;
    bool isStatic = false;  // self is ignored
    // A number field may be bounded: values outside [least, most] are refused where scene data or
    // the console sets it (ClassBuilder::Within).
    bool bounded = false;
    double least = 0, most = 0;
    const ClassInfo* owner = nullptr;
    // A plain field: where its value lives; self is the owner class's pointer (see ClassInfo::cast).
    std::function<void*(void* self)> address;
    // A property: the getter copies the value to `out`, the setter (if any) takes it from `in`.
    std::function<void(const void* self, void* out)> read;
    std::function<void(void* self, const void* in)> write;

    // Decodes j into the field. In check-only mode self may be null: the value is then decoded into
    // a scratch value and dropped.
    template <typename Ctx, typename J = typename Ctx::Json>
    bool set(void* self, const std::type_identity_t<J>& j, Ctx& ctx) const {
        return SetFieldFromJson(*this, self, j, ctx);
    }
    template <typename Ctx>
    auto get(const void* self, Ctx& ctx) const {
        return FieldToJson(*this, self, ctx);
    }
};

struct ArgInfo {
    std::string name;  // empty: the argument is given by position only
    const TypeDesc* type = nullptr;
    std::shared_ptr<const Value> byDefault;  // used when a call leaves the argument out
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    std::vector<ArgInfo> args;
    const TypeDesc* result = nullptr;  // null: returns nothing
    bool isStatic = false;             // self is ignored
    std::string argTypeName;           // "int, string": the argument types, for messages
    std::type_index argType = typeid(void);  // the first argument's type
    const ClassInfo* owner = nullptr;
    // Calls with one pointer per argument, each to a value of args[i].type, and stores the result
    // in *result (a value of *this->result) when there is one and result is not null.
    std::function<void(void* self, void* const* args, void* result)> invoke;

    // Calls with `first` as the first argument (a value of args[0].type) and defaults for the rest;
    // false, calling nothing, when another argument has no default.
    bool invokeRaw(void* self, const void* first) const;

    // Calls with one JSON argument (or none) and the rest from defaults; the result as JSON (null for none).
    template <typename Ctx, typename J = typename Ctx::Json>
    bool invokeJson(void* self, const std::type_identity_t<J>* arg, Ctx& ctx, std::type_identity_t<J>* result) const {
        return InvokeFromJson(*this, self, arg, ctx, result);
    }
    // Decodes a fixed argument (or none) once and returns a call that reuses it; empty on a bad argument.
    template <typename Ctx, typename J = typename Ctx::Json>
    std::function<void(void* self)> bindFixed(const std::type_identity_t<J>* arg, Ctx& ctx) const {
        return BindFixedFromJson(*this, arg, ctx);
    }
    // Whether a call with just this argument would decode.
    template <typename Ctx, typename J = typename Ctx::Json>
    bool AcceptsArg(const std::type_identity_t<J>& arg, Ctx& ctx) const {
        return AcceptsJsonArg(*this, arg, ctx);
    }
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

// A mistake in a Bind function (a default of the wrong type, names that do not match the
// arguments): reported at start-up, before any scene loads.
[[noreturn]] void BindFailure(const std::string& what);

// An operation's argument as bound: its name and, where useful, the value a call may leave out.
//   b.Method("Spawn", &Spawner::Spawn, {"count", nw::Arg("delay", 0.5f)});
struct Arg {
    Arg(const char* n) : name(n) {}
    Arg(std::string n) : name(std::move(n)) {}
    template <typename V>
    Arg(std::string n, const V& value) : name(std::move(n)) {
        if constexpr (std::is_convertible_v<const V&, std::string>)
            byDefault = std::make_shared<const Value>(Value::Of(std::string(value)));
        else
            byDefault = std::make_shared<const Value>(Value::Of(value));
    }
    std::string name;
    std::shared_ptr<const Value> byDefault;
};

template <typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A field read and written by scene data and the console.
    template <typename V>
    ClassBuilder& Field(std::string name, V T::*member) {
        FieldInfo& f = NewField(std::move(name), TypeOf<std::remove_const_t<V>>());
        f.readOnly = std::is_const_v<V>;
        f.address = [member](void* self) -> void* {
            return const_cast<std::remove_const_t<V>*>(&(static_cast<T*>(self)->*member));
        };
        return *this;
    }
    // A static field: b.Field("currentLevelNo", &Gameconstent::currentLevelNo).
    template <typename V>
    ClassBuilder& Field(std::string name, V* address) {
        FieldInfo& f = NewField(std::move(name), TypeOf<std::remove_const_t<V>>());
        f.readOnly = std::is_const_v<V>;
        f.isStatic = true;
        f.address = [address](void*) -> void* { return const_cast<std::remove_const_t<V>*>(address); };
        return *this;
    }

    // A value read through a getter (read-only unless a setter is given).
    template <typename V>
    ClassBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V) = nullptr) {
        using D = std::decay_t<V>;
        FieldInfo& f = NewField(std::move(name), TypeOf<D>());
        f.readOnly = setter == nullptr;
        f.read = [getter](const void* self, void* out) { *static_cast<D*>(out) = (static_cast<const T*>(self)->*getter)(); };
        if (setter) f.write = [setter](void* self, const void* in) { (static_cast<T*>(self)->*setter)(*static_cast<const D*>(in)); };
        return *this;
    }
    // A static value read through a getter.
    template <typename V>
    ClassBuilder& Property(std::string name, V (*getter)(), void (*setter)(V) = nullptr) {
        using D = std::decay_t<V>;
        FieldInfo& f = NewField(std::move(name), TypeOf<D>());
        f.readOnly = setter == nullptr;
        f.isStatic = true;
        f.read = [getter](const void*, void* out) { *static_cast<D*>(out) = getter(); };
        if (setter) f.write = [setter](void*, const void* in) { setter(*static_cast<const D*>(in)); };
        return *this;
    }

    // Public operations, with any number of arguments; `args` names them (and gives defaults) in
    // order. Overloads share a name and the arguments of a call pick one; b.Method<int>("Load",
    // &X::Load) selects an overload by its first argument type.
    template <typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(), std::initializer_list<Arg> args = {}) {
        return Add<R>(std::move(name), false, args, [fn](void* self) -> decltype(auto) { return (static_cast<T*>(self)->*fn)(); });
    }
    template <typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)() const, std::initializer_list<Arg> args = {}) {
        return Add<R>(std::move(name), false, args, [fn](void* self) -> decltype(auto) { return (static_cast<const T*>(self)->*fn)(); });
    }
    // One argument: b.Method<float>("SetSpeed", &X::SetSpeed) picks SetSpeed(float) among overloads
    // that take more.
    template <typename A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A), std::initializer_list<Arg> args = {}) {
        return Add<R, A>(std::move(name), false, args,
                         [fn](void* self, auto&... a) -> decltype(auto) { return (static_cast<T*>(self)->*fn)(a...); });
    }
    template <typename A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A) const, std::initializer_list<Arg> args = {}) {
        return Add<R, A>(std::move(name), false, args,
                         [fn](void* self, auto&... a) -> decltype(auto) { return (static_cast<const T*>(self)->*fn)(a...); });
    }
    template <typename... A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A...), std::initializer_list<Arg> args = {}) {
        return Add<R, A...>(std::move(name), false, args,
                            [fn](void* self, auto&... a) -> decltype(auto) { return (static_cast<T*>(self)->*fn)(a...); });
    }
    template <typename... A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A...) const, std::initializer_list<Arg> args = {}) {
        return Add<R, A...>(std::move(name), false, args,
                            [fn](void* self, auto&... a) -> decltype(auto) { return (static_cast<const T*>(self)->*fn)(a...); });
    }
    // A static operation: b.Method("GetInt", &GMPlayerPrefs::GetInt, {"key", nw::Arg("defaultValue", 0)}).
    template <typename... A, typename R>
    ClassBuilder& Method(std::string name, R (*fn)(A...), std::initializer_list<Arg> args = {}) {
        return Add<R, A...>(std::move(name), true, args, [fn](void*, auto&... a) -> decltype(auto) { return fn(a...); });
    }
    // Selects one overload: b.Method("LoadScene", &X::LoadScene, std::type_identity<int>{}).
    template <typename A, typename R>
    ClassBuilder& Method(std::string name, R (T::*fn)(A), std::type_identity<A>) {
        return Method<A>(std::move(name), fn);
    }

    // Bounds the number field added last (see FieldInfo::bounded).
    ClassBuilder& Within(double least, double most) {
        FieldInfo& f = info_.fields.back();
        f.bounded = true;
        f.least = least;
        f.most = most;
        return *this;
    }

private:
    FieldInfo& NewField(std::string name, const TypeDesc& type) {
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::move(name);
        f.type = &type;
        f.typeName = type.name;
        f.owner = &info_;
        return f;
    }

    template <typename D>
    static std::shared_ptr<const Value> DefaultFor(const Arg& arg, const std::string& method) {
        if (!arg.byDefault) return nullptr;
        const TypeDesc& want = TypeOf<D>();
        const Value& given = *arg.byDefault;
        if (given.type()->type == want.type) return arg.byDefault;
        // A number of another width or kind converts: Arg("delay", 1) for a float.
        if constexpr (std::is_arithmetic_v<D> && !std::is_same_v<D, bool>) {
            const TypeKind k = given.type()->kind;
            if (k == TypeKind::Int) return std::make_shared<const Value>(Value::Of(static_cast<D>(given.type()->readInt(given.get()))));
            if (k == TypeKind::Float) return std::make_shared<const Value>(Value::Of(static_cast<D>(given.type()->readFloat(given.get()))));
        }
        BindFailure(method + ": the default of " + arg.name + " (" + given.type()->name + ") does not fit its type (" +
                    want.name + ")");
    }

    template <typename R, typename... A, typename Call, size_t... I>
    static void Run(const Call& call, void* self, [[maybe_unused]] void* const* args, void* result, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(self, *static_cast<std::decay_t<A>*>(args[I])...);
        } else {
            decltype(auto) r = call(self, *static_cast<std::decay_t<A>*>(args[I])...);
            if (result) *static_cast<std::decay_t<R>*>(result) = r;
        }
    }

    template <typename R, typename... A, typename Call>
    ClassBuilder& Add(std::string name, bool isStatic, std::initializer_list<Arg> names, Call call) {
        static_assert(((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>) && ...),
                      "bound operations take their arguments by value or by const reference");
        constexpr size_t n = sizeof...(A);
        if (names.size() != 0 && names.size() != n)
            BindFailure(info_.name + "." + name + ": " + std::to_string(names.size()) + " argument names for " +
                        std::to_string(n) + " arguments");
        MethodInfo m;
        m.name = std::move(name);
        m.owner = &info_;
        m.isStatic = isStatic;
        m.arity = static_cast<int>(n);
        const TypeDesc* types[] = {&TypeOf<std::decay_t<A>>()..., nullptr};
        using MakeDefault = std::shared_ptr<const Value> (*)(const Arg&, const std::string&);
        MakeDefault defaults[] = {&DefaultFor<std::decay_t<A>>..., nullptr};
        for (size_t i = 0; i < n; ++i) {
            ArgInfo a;
            a.type = types[i];
            if (names.size()) {
                a.name = names.begin()[i].name;
                a.byDefault = defaults[i](names.begin()[i], info_.name + "." + m.name);
            }
            m.argTypeName += (i ? ", " : "") + types[i]->name;
            m.args.push_back(std::move(a));
        }
        if (n > 0) m.argType = types[0]->type;
        if constexpr (!std::is_void_v<R>) m.result = &TypeOf<std::decay_t<R>>();
        m.invoke = [call](void* self, void* const* args, void* result) {
            Run<R, A...>(call, self, args, result, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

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
    } else if constexpr (requires { T::StaticClassKind(); }) {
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
    /* in brackets: clang reads "uint32_t ::nw" as one qualified name */     \
    friend uint32_t(::nw::detail::HookMaskOf<Type>)();                      \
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

// For classes of static fields and operations only (settings tables, preference facades).
#define NW_STATIC_CLASS(Type)                                                \
public:                                                                      \
    using ThisClass = Type;                                                  \
    using BaseClass = void;                                                  \
    static constexpr const char* StaticClassName() { return #Type; }         \
    static constexpr ::nw::ClassKind StaticClassKind() { return ::nw::ClassKind::Static; }

#define NW_CONCAT_INNER_(a, b) a##b
#define NW_CONCAT_(a, b) NW_CONCAT_INNER_(a, b)
// Registers a class by name at start-up (put it in the class's .cpp).
#define NW_REGISTER(Type) \
    static const ::nw::detail::Registrar<Type> NW_CONCAT_(nwRegistrar_, __COUNTER__){};
