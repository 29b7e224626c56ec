#pragma once
// Type descriptions: what a bound field, argument or result holds. The engine's codecs read and
// write scene data and console values through these, so game code never includes the codecs (nor
// the JSON library). A type is described once, on first use; a new kind of value needs a TypeKind
// and its case in the engine's codecs.
#include "nw/Ref.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace nw {

class ClassInfo;
struct EventCall;
// The engine's value types are described in the engine (TypeOf below), so this header, which every
// bound class includes, does not bring in their definitions.
struct Vector2;
struct Vector3;
struct Quaternion;
struct Color;
struct Color32;
template <typename T> const ClassInfo& ClassOf();

enum class TypeKind { Bool, Int, Enum, Float, String, Vector2, Vector3, Rotation, Color, Color32, List, Ref, Struct, EventList };

struct TypeDesc {
    TypeKind kind = TypeKind::Bool;
    std::string name;  // as messages and the schema show it: "int", "list of string", "reference to Transform"
    std::type_index type = typeid(void);
    size_t size = 0, align = 0;
    void (*construct)(void* at) = nullptr;  // default value, in place
    void (*destroy)(void* at) = nullptr;
    void (*copy)(void* to, const void* from) = nullptr;
    void (*move)(void* to, void* from) = nullptr;

    // Int and Enum: the value widened, and the range the type holds.
    bool isSigned = true;
    int64_t minInt = 0;
    uint64_t maxInt = 0;
    int64_t (*readInt)(const void*) = nullptr;
    void (*writeInt)(void*, int64_t) = nullptr;
    // Enum: when set, scene data and the console write the values by these names, in value order.
    std::vector<std::string> enumNames;
    // Float: the largest finite magnitude the type holds.
    double maxFloat = 0;
    double (*readFloat)(const void*) = nullptr;
    void (*writeFloat)(void*, double) = nullptr;
    // List: the item type and access to the items.
    const TypeDesc& (*element)() = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    // Ref: the class referred to. Struct: the record's own bind table.
    const ClassInfo& (*cls)() = nullptr;
    Object* (*readRef)(const void*) = nullptr;
    void (*writeRef)(void*, Object*) = nullptr;
    // EventList: the type of the list's own argument (void: none) and its authored calls.
    std::type_index eventArg = typeid(void);
    std::vector<EventCall>* (*eventCalls)(void*) = nullptr;
};

// Enumerations written by name specialise this with `static constexpr std::array<const char*, N> names`
// (in value order, from 0).
template <typename T>
struct EnumNames;

// Types described outside this header (event lists) specialise this with `static void Fill(TypeDesc&)`.
template <typename T, typename = void>
struct TypeDescriber;

template <typename T> const TypeDesc& TypeOf();
template <> const TypeDesc& TypeOf<Vector2>();
template <> const TypeDesc& TypeOf<Vector3>();
template <> const TypeDesc& TypeOf<Quaternion>();
template <> const TypeDesc& TypeOf<Color>();
template <> const TypeDesc& TypeOf<Color32>();

namespace detail {
template <typename T> struct IsList : std::false_type {};
template <typename E, typename A> struct IsList<std::vector<E, A>> : std::true_type { using Element = E; };
template <typename T> struct IsRef : std::false_type {};
template <typename U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <typename T, bool = std::is_enum_v<T>> struct IntOf { using type = T; };
template <typename T> struct IntOf<T, true> { using type = std::underlying_type_t<T>; };
template <typename T> inline constexpr bool kNotDescribable = false;

template <typename T>
TypeDesc Describe() {
    TypeDesc d;
    d.type = typeid(T);
    d.size = sizeof(T);
    d.align = alignof(T);
    d.construct = [](void* at) { ::new (at) T(); };
    d.destroy = [](void* at) { static_cast<T*>(at)->~T(); };
    if constexpr (std::is_copy_assignable_v<T>)
        d.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    d.move = [](void* to, void* from) { *static_cast<T*>(to) = std::move(*static_cast<T*>(from)); };

    if constexpr (std::is_same_v<T, bool>) {
        d.kind = TypeKind::Bool;
        d.name = "bool";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using I = typename IntOf<T>::type;
        d.kind = std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Int;
        d.name = std::is_enum_v<T> ? "enum (int)" : std::is_signed_v<I> ? "int" : "unsigned int";
        d.isSigned = std::is_signed_v<I>;
        d.minInt = static_cast<int64_t>(std::numeric_limits<I>::min());
        // Wider unsigned values are not written anywhere; keep the range inside int64.
        constexpr uint64_t top = static_cast<uint64_t>(std::numeric_limits<I>::max());
        constexpr uint64_t int64Top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        d.maxInt = top < int64Top ? top : int64Top;
        d.readInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const T*>(v)); };
        d.writeInt = [](void* v, int64_t x) { *static_cast<T*>(v) = static_cast<T>(static_cast<I>(x)); };
        if constexpr (requires { EnumNames<T>::names; }) {
            std::string all;
            for (const char* n : EnumNames<T>::names) {
                d.enumNames.emplace_back(n);
                all += (all.empty() ? "\"" : ", \"") + std::string(n) + "\"";
            }
            d.name = "one of " + all;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        d.kind = TypeKind::Float;
        d.name = "float";
        d.maxFloat = static_cast<double>(std::numeric_limits<T>::max());
        d.readFloat = [](const void* v) { return static_cast<double>(*static_cast<const T*>(v)); };
        d.writeFloat = [](void* v, double x) { *static_cast<T*>(v) = static_cast<T>(x); };
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = TypeKind::String;
        d.name = "string";
    } else if constexpr (std::is_same_v<T, Vector2>) {
        d.kind = TypeKind::Vector2;
        d.name = "Vector2";
    } else if constexpr (std::is_same_v<T, Vector3>) {
        d.kind = TypeKind::Vector3;
        d.name = "Vector3";
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        d.kind = TypeKind::Rotation;  // written as Euler angles in degrees
        d.name = "rotation";
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = TypeKind::Color;
        d.name = "Color";
    } else if constexpr (std::is_same_v<T, Color32>) {
        d.kind = TypeKind::Color32;
        d.name = "Color32";
    } else if constexpr (IsList<T>::value) {
        using E = typename IsList<T>::Element;
        d.kind = TypeKind::List;
        d.name = "list of ";
        d.name += TypeOf<E>().name;
        d.element = &TypeOf<E>;
        d.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
        d.listResize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
        d.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        d.kind = TypeKind::Ref;
        d.name = "reference to ";  // appended, not `+`: GCC 12 warns falsely on the temporary
        d.name += U::StaticClassName();
        d.cls = &ClassOf<U>;
        d.readRef = [](const void* v) -> Object* { return static_cast<const T*>(v)->Get(); };
        d.writeRef = [](void* v, Object* o) { *static_cast<T*>(v) = T(static_cast<U*>(o)); };
    } else if constexpr (requires { typename T::IsBoundStruct; }) {
        d.kind = TypeKind::Struct;
        d.name = T::StaticClassName();
        d.cls = &ClassOf<T>;
    } else if constexpr (requires(TypeDesc& x) { TypeDescriber<T>::Fill(x); }) {
        TypeDescriber<T>::Fill(d);
    } else {
        static_assert(kNotDescribable<T>, "this type cannot be bound: add a TypeKind for it");
    }
    return d;
}
}  // namespace detail

template <typename T>
const TypeDesc& TypeOf() {
    static const TypeDesc desc = detail::Describe<T>();
    return desc;
}

// An owned value of a described type: decoded arguments, defaults, scratch values.
class Value {
public:
    Value() = default;
    explicit Value(const TypeDesc& type) : type_(&type) {
        data_ = ::operator new(type.size, std::align_val_t(type.align));
        try {
            type.construct(data_);
        } catch (...) {
            ::operator delete(data_, std::align_val_t(type.align));
            throw;
        }
    }
    ~Value() { Reset(); }
    Value(Value&& o) noexcept : type_(o.type_), data_(o.data_) { o.data_ = nullptr; }
    Value& operator=(Value&& o) noexcept {
        if (this != &o) {
            Reset();
            type_ = o.type_;
            data_ = o.data_;
            o.data_ = nullptr;
        }
        return *this;
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    // A value holding a copy of v.
    template <typename T>
    static Value Of(const T& v) {
        Value out(TypeOf<T>());
        *static_cast<T*>(out.data_) = v;
        return out;
    }

    void* get() const { return data_; }
    const TypeDesc* type() const { return type_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void Reset() {
        if (!data_) return;
        type_->destroy(data_);
        ::operator delete(data_, std::align_val_t(type_->align));
        data_ = nullptr;
    }
    const TypeDesc* type_ = nullptr;
    void* data_ = nullptr;
};

}  // namespace nw
