#pragma once
// Codecs turn field values into JSON and back, for scene data and the console. A new field type
// needs one Codec specialisation: TypeName (for messages), Decode, Encode and Schema.
#include "platform/Ref.h"
#include "platform/Vector.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace nw {

using Json = nlohmann::json;
class ClassInfo;
template <typename T> const ClassInfo& ClassOf();

// Where values are decoded: the scene loader (scene files, templates, assets) or the console.
// Reports the first failure with the JSON pointer of the value that failed.
class ValueContext {
public:
    virtual ~ValueContext() = default;

    // Check-only: validate without building anything (the loader's first pass).
    bool CheckOnly() const { return checkOnly_; }

    // Resolves a reference value to an object of class `wanted` (or a component of that class on
    // the referenced object). Sets `out` (null in check-only mode) and returns false on failure,
    // after calling Fail.
    virtual bool ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) = 0;
    // How a reference reads back: a path, an asset path, or null.
    virtual Json EncodeRef(const Object* target) = 0;

    // Records a failure ("expected ..., found ...") and returns false, so codecs can `return ctx.Fail(...)`.
    bool Fail(const std::string& expected, const Json& found, const std::string& why = {});

    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    const std::string& ErrorPointer() const { return errorPointer_; }
    std::string Pointer() const;
    void Push(const std::string& token) { pointer_.push_back(token); }
    void Pop() { pointer_.pop_back(); }
    void ClearError() { failed_ = false; error_.clear(); errorPointer_.clear(); }

protected:
    bool checkOnly_ = false;

private:
    std::vector<std::string> pointer_;
    bool failed_ = false;
    std::string error_;
    std::string errorPointer_;
};

struct ScopedPointer {
    ScopedPointer(ValueContext& c, const std::string& token) : ctx(c) { ctx.Push(token); }
    ~ScopedPointer() { ctx.Pop(); }
    ValueContext& ctx;
};

// Describes a JSON value briefly for error messages: `string "abc"`, `number 3.5`, `an array`.
std::string DescribeJson(const Json& j);

template <typename T, typename = void>
struct Codec;

template <>
struct Codec<bool> {
    static std::string TypeName() { return "bool"; }
    static bool Decode(const Json& j, bool& out, ValueContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("a bool", j);
        out = j.get<bool>();
        return true;
    }
    static Json Encode(bool v, ValueContext&) { return v; }
    static Json Schema() { return {{"type", "boolean"}}; }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string TypeName() { return std::is_signed_v<T> ? "int" : "unsigned int"; }
    static bool Decode(const Json& j, T& out, ValueContext& ctx) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<uint64_t>();
                if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) { out = static_cast<T>(v); return true; }
            } else {
                auto v = j.get<int64_t>();
                if (v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                    (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
                    out = static_cast<T>(v);
                    return true;
                }
            }
            return ctx.Fail("an " + TypeName() + " in range", j, "out of range");
        }
        return ctx.Fail("an " + TypeName(), j);
    }
    static Json Encode(T v, ValueContext&) { return v; }
    static Json Schema() { return {{"type", "integer"}}; }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string TypeName() { return "float"; }
    static bool Decode(const Json& j, T& out, ValueContext& ctx) {
        if (!j.is_number()) return ctx.Fail("a number", j);
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Fail("a finite number", j, "out of range");
        out = static_cast<T>(v);
        return true;
    }
    static Json Encode(T v, ValueContext&) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    static Json Schema() { return {{"type", "number"}}; }
};

template <>
struct Codec<std::string> {
    static std::string TypeName() { return "string"; }
    static bool Decode(const Json& j, std::string& out, ValueContext& ctx) {
        if (!j.is_string()) return ctx.Fail("a string", j);
        out = j.get<std::string>();
        return true;
    }
    static Json Encode(const std::string& v, ValueContext&) { return v; }
    static Json Schema() { return {{"type", "string"}}; }
};

// Fixed-size arrays of numbers: vectors, colours, quaternions.
namespace detail {
template <size_t N>
bool DecodeFloats(const Json& j, float (&out)[N], ValueContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) return ctx.Fail(what, j);
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            ScopedPointer p(ctx, std::to_string(i));
            return ctx.Fail("a number", j[i]);
        }
        double v = j[i].get<double>();
        if (!std::isfinite(v)) return ctx.Fail("finite numbers", j);
        out[i] = static_cast<float>(v);
    }
    return true;
}
inline Json FloatArraySchema(size_t n) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}
}  // namespace detail

template <>
struct Codec<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static bool Decode(const Json& j, Vector2& out, ValueContext& ctx) {
        float v[2];
        if (!detail::DecodeFloats(j, v, ctx, "an array of 2 numbers [x, y]")) return false;
        out = {v[0], v[1]};
        return true;
    }
    static Json Encode(Vector2 v, ValueContext&) { return Json::array({v.x, v.y}); }
    static Json Schema() { return detail::FloatArraySchema(2); }
};

template <>
struct Codec<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static bool Decode(const Json& j, Vector3& out, ValueContext& ctx) {
        float v[3];
        if (!detail::DecodeFloats(j, v, ctx, "an array of 3 numbers [x, y, z]")) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static Json Encode(Vector3 v, ValueContext&) { return Json::array({v.x, v.y, v.z}); }
    static Json Schema() { return detail::FloatArraySchema(3); }
};

// Enumerations are written as their integer value.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static std::string TypeName() { return "enum (int)"; }
    static bool Decode(const Json& j, T& out, ValueContext& ctx) {
        U v{};
        if (!Codec<U>::Decode(j, v, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static Json Encode(T v, ValueContext& ctx) { return Codec<U>::Encode(static_cast<U>(v), ctx); }
    static Json Schema() { return {{"type", "integer"}}; }
};

template <typename T>
struct Codec<std::vector<T>> {
    static std::string TypeName() { return "list of " + Codec<T>::TypeName(); }
    static bool Decode(const Json& j, std::vector<T>& out, ValueContext& ctx) {
        if (!j.is_array()) return ctx.Fail("an array (" + TypeName() + ")", j);
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ScopedPointer p(ctx, std::to_string(i));
            if (!Codec<T>::Decode(j[i], items[i], ctx)) return false;
        }
        out = std::move(items);
        return true;
    }
    static Json Encode(const std::vector<T>& v, ValueContext& ctx) {
        Json j = Json::array();
        for (const T& item : v) j.push_back(Codec<T>::Encode(item, ctx));
        return j;
    }
    static Json Schema() { return {{"type", "array"}, {"items", Codec<T>::Schema()}}; }
};

// References: {"ref": "id"} to an object of the same file, {"asset": "path"} to a shared asset,
// a path string "/Root/Child" from the console, or null for none.
template <typename T>
struct Codec<Ref<T>> {
    static std::string TypeName() { return std::string("reference to ") + T::StaticClassName(); }
    static bool Decode(const Json& j, Ref<T>& out, ValueContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        Object* target = nullptr;
        if (!ctx.ResolveRef(j, ClassOf<T>(), target)) return false;
        out = Ref<T>(static_cast<T*>(target));
        return true;
    }
    static Json Encode(const Ref<T>& v, ValueContext& ctx) { return ctx.EncodeRef(v.Get()); }
    static Json Schema() { return {{"$ref", "#/$defs/reference"}}; }
};

}  // namespace nw
