#pragma once
// The JSON codecs: scene data, settings files and console values read and written through the
// bind tables' type descriptions. Only the engine includes this (and so the JSON library).
#include "nw/Class.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nw {

using Json = nlohmann::json;

// Where values are decoded: the scene loader (scene files, templates, assets), a settings file or
// the console. Reports the first failure with the JSON pointer of the value that failed.
class ValueContext {
public:
    using Json = nlohmann::json;  // what FieldInfo/MethodInfo's JSON members take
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

// Values that name no object: references are refused (settings files, defaults).
class PlainValueContext final : public ValueContext {
public:
    bool ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) override;
    Json EncodeRef(const Object*) override { return nullptr; }
};

// Describes a JSON value briefly for error messages: `string "abc"`, `number 3.5`, `an array`.
std::string DescribeJson(const Json& j);

// One value of a described type. Decode leaves `out` as it was on failure, except that a record
// may keep the fields set before the bad one.
bool DecodeValue(const TypeDesc& type, const Json& j, void* out, ValueContext& ctx);
Json EncodeValue(const TypeDesc& type, const void* value, ValueContext& ctx);
// The JSON Schema of a value of the type; records, references and event lists point into $defs.
Json SchemaOfType(const TypeDesc& type);

// Fields of a bound class.
bool SetFieldFromJson(const FieldInfo& field, void* self, const Json& j, ValueContext& ctx);
Json FieldToJson(const FieldInfo& field, const void* self, ValueContext& ctx);
// Sets the static fields of a class from a JSON object: every entry or, on the first bad one, none.
bool SetStaticFields(const ClassInfo& cls, const Json& object, ValueContext& ctx);

// The arguments of a call: by position, then by name.
struct CallArgs {
    std::vector<Json> positional;
    std::vector<std::pair<std::string, Json>> named;
};
// Decodes a call's arguments, filling left-out ones from their defaults.
bool DecodeArgs(const MethodInfo& method, const CallArgs& args, ValueContext& ctx, std::vector<Value>& out);
// Whether the call's arguments fit the operation (checks only; references resolve through ctx).
bool AcceptsArgs(const MethodInfo& method, const CallArgs& args, ValueContext& ctx);
// Decodes and calls; the result as JSON (null for none).
bool CallWithJson(const MethodInfo& method, void* self, const CallArgs& args, ValueContext& ctx, Json* result);

// The one-argument forms behind MethodInfo's JSON members.
bool InvokeFromJson(const MethodInfo& method, void* self, const Json* arg, ValueContext& ctx, Json* result);
std::function<void(void* self)> BindFixedFromJson(const MethodInfo& method, const Json* arg, ValueContext& ctx);
bool AcceptsJsonArg(const MethodInfo& method, const Json& arg, ValueContext& ctx);

namespace detail {
// Decodes and resolves an authored call list; argType is the list's own argument type or void.
bool DecodeEventCalls(const Json& j, std::vector<EventCall>& out, std::type_index argType, ValueContext& ctx);
Json EncodeEventCalls(const std::vector<EventCall>& calls, ValueContext& ctx);
}  // namespace detail

}  // namespace nw
