/*
 * Converts between JSON and reflected C++ values, and calls reflected methods with JSON arguments.
 * DecodeValue and EncodeValue switch on a type's kind and recurse into lists and structs; the
 * field functions and argument decoding build on them. The ValueContext passed down tracks the
 * JSON pointer of the spot being read, keeps the first error, resolves object references and says
 * whether the run only checks. Decoders report a failure by calling Fail on it and returning
 * false, which callers pass straight up.
 */
#include "engine/reflect/Codecs.h"

#include "nw/Color.h"
#include "nw/EventList.h"
#include "nw/Quaternion.h"
#include "nw/Vector.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>

namespace nw {

// --- contexts and messages ------------------------------------------------------------------------

std::string ValueContext::Pointer() const {
    std::string p;
    for (const std::string& t : pointer_) {
        p += '/';
        // Escapes as JSON Pointer requires, so a key containing a slash cannot be taken for two
        // levels: the key "a/b~c" comes out as "/a~1b~0c".
        for (char ch : t) {
            if (ch == '~') p += "~0";
            else if (ch == '/') p += "~1";
            else p += ch;
        }
    }
    return p;
}

// The result is false in every case, so a decoder can fail with one return statement. The pointer
// is taken at the moment of the call, which is why Fail has to run while the ScopedPointer of the
// offending entry is still alive.
bool ValueContext::Fail(const std::string& expected, const Json& found, const std::string& why) {
    if (failed_) return false;  // keep the first, innermost failure
    failed_ = true;
    errorPointer_ = Pointer();
    error_ = why.empty() ? fmt::format("expected {}, found {}", expected, DescribeJson(found))
                         : fmt::format("{}: expected {}, found {}", why, expected, DescribeJson(found));
    return false;
}

bool PlainValueContext::ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) {
    out = nullptr;
    return Fail("a value (references to " + wanted.name + " are not possible here)", value);
}

std::string DescribeJson(const Json& j) {
    auto brief = [](std::string s) {
        // 57 bytes plus the three dots make 60, so a large array or object cannot flood an error
        // message.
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

// --- values ---------------------------------------------------------------------------------------

namespace {

// Numbers are checked against the type's own range where they enter: a double that is finite can
// still overflow a float.
bool DecodeNumber(const Json& j, double max, double& out, ValueContext& ctx) {
    if (!j.is_number()) return ctx.Fail("a number", j);
    const double v = j.get<double>();
    // The limit is tested on the double, before the caller narrows it: 1e39 is a finite double but
    // lies above the largest float, about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > max) return ctx.Fail("a finite number", j, "out of range");
    out = v;
    return true;
}

template <size_t N>
bool DecodeFloats(const Json& j, float (&out)[N], ValueContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) return ctx.Fail(what, j);
    // Numbers are collected here and copied to out only when all N are good, so a bad third
    // component does not leave the first two changed.
    float v[N] = {};
    for (size_t i = 0; i < N; ++i) {
        ScopedPointer p(ctx, std::to_string(i));
        double d = 0;
        if (!DecodeNumber(j[i], std::numeric_limits<float>::max(), d, ctx)) return false;
        v[i] = static_cast<float>(d);
    }
    for (size_t i = 0; i < N; ++i) out[i] = v[i];
    return true;
}

bool DecodeInt(const TypeDesc& t, const Json& j, void* out, ValueContext& ctx) {
    // An enum without names is read as a plain number, so its messages speak of an int and not of
    // the type.
    const std::string name = t.kind == TypeKind::Enum ? "int" : t.name;
    if (!j.is_number_integer()) return ctx.Fail("an " + name, j);
    // Unsigned JSON numbers get a branch of their own because they may exceed int64_t. For a
    // uint8_t, 200 is written, while 300 is above maxInt and falls through to the range error
    // below.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v <= t.maxInt) {
            t.writeInt(out, static_cast<int64_t>(v));
            return true;
        }
    } else {
        const auto v = j.get<int64_t>();
        // The v < 0 test must come before the cast: -5 in a signed type has already passed minInt,
        // and as a uint64_t it would become a huge number and be refused.
        if (v >= t.minInt && (v < 0 || static_cast<uint64_t>(v) <= t.maxInt)) {
            t.writeInt(out, v);
            return true;
        }
    }
    return ctx.Fail("an " + name + " in range", j, "out of range");
}

Json FloatArraySchema(size_t n) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

}  // namespace

// out must point to a live object of the type that t describes, since the cases assign to it. Most
// kinds write only after the whole value has been decoded, but a struct is filled field by field,
// so after a failure it may hold some of the new values. Callers that need all or nothing decode
// into a scratch Value first.
bool DecodeValue(const TypeDesc& t, const Json& j, void* out, ValueContext& ctx) {
    switch (t.kind) {
        case TypeKind::Bool:
            if (!j.is_boolean()) return ctx.Fail("a bool", j);
            *static_cast<bool*>(out) = j.get<bool>();
            return true;
        case TypeKind::Int: return DecodeInt(t, j, out, ctx);
        case TypeKind::Enum:
            // With names, only a string is accepted, and its position in enumNames is the stored
            // number: the third name is written as 2. A JSON number is refused here even when it
            // would be a valid position.
            if (t.enumNames.empty()) return DecodeInt(t, j, out, ctx);
            if (j.is_string())
                for (size_t i = 0; i < t.enumNames.size(); ++i)
                    if (j.get<std::string>() == t.enumNames[i]) {
                        t.writeInt(out, static_cast<int64_t>(i));
                        return true;
                    }
            return ctx.Fail(t.name, j);
        case TypeKind::Float: {
            double v = 0;
            if (!DecodeNumber(j, t.maxFloat, v, ctx)) return false;
            t.writeFloat(out, v);
            return true;
        }
        case TypeKind::String:
            if (!j.is_string()) return ctx.Fail("a string", j);
            *static_cast<std::string*>(out) = j.get<std::string>();
            return true;
        case TypeKind::Vector2: {
            float v[2] = {};
            if (!DecodeFloats(j, v, ctx, "an array of 2 numbers [x, y]")) return false;
            *static_cast<Vector2*>(out) = {v[0], v[1]};
            return true;
        }
        case TypeKind::Vector3: {
            float v[3] = {};
            if (!DecodeFloats(j, v, ctx, "an array of 3 numbers [x, y, z]")) return false;
            *static_cast<Vector3*>(out) = {v[0], v[1], v[2]};
            return true;
        }
        case TypeKind::Rotation: {
            // Euler angles in degrees: [x, y, z].
            float v[3] = {};
            if (!DecodeFloats(j, v, ctx, "an array of 3 numbers [x, y, z]")) return false;
            *static_cast<Quaternion*>(out) = Quaternion::Euler(Vector3{v[0], v[1], v[2]});
            return true;
        }
        case TypeKind::Color: {
            float v[4] = {};
            if (!DecodeFloats(j, v, ctx, "an array of 4 numbers [r, g, b, a]")) return false;
            *static_cast<Color*>(out) = Color{v[0], v[1], v[2], v[3]};
            return true;
        }
        case TypeKind::Color32: {
            if (!j.is_array() || j.size() != 4) return ctx.Fail("an array of 4 integers 0-255 [r, g, b, a]", j);
            // Borrowing the uint8_t descriptor gives each channel the usual integer range check,
            // so 256 or 1.5 fails with the pointer on that channel.
            const TypeDesc& byte = TypeOf<uint8_t>();
            uint8_t v[4];
            for (size_t i = 0; i < 4; ++i) {
                ScopedPointer p(ctx, std::to_string(i));
                if (!DecodeInt(byte, j[i], &v[i], ctx)) return false;
            }
            *static_cast<Color32*>(out) = Color32{v[0], v[1], v[2], v[3]};
            return true;
        }
        case TypeKind::List: {
            if (!j.is_array()) return ctx.Fail("an array (" + t.name + ")", j);
            const TypeDesc& item = t.element();
            // The new list is built on the side and moved over the old one at the end. A bad
            // element therefore leaves the old list as it was, and a good array replaces the list
            // instead of adding to it.
            Value items(t);
            t.listResize(items.get(), j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                ScopedPointer p(ctx, std::to_string(i));
                if (!DecodeValue(item, j[i], t.listAt(items.get(), i), ctx)) return false;
            }
            t.move(out, items.get());
            return true;
        }
        case TypeKind::Ref: {
            // Null clears the reference without asking the context, so even a context that cannot
            // resolve objects accepts it.
            if (j.is_null()) {
                t.writeRef(out, nullptr);
                return true;
            }
            Object* target = nullptr;
            if (!ctx.ResolveRef(j, t.cls(), target)) return false;
            t.writeRef(out, target);
            return true;
        }
        case TypeKind::Struct: {
            if (!j.is_object()) return ctx.Fail("an object of " + t.name, j);
            const ClassInfo& cls = t.cls();
            for (auto it = j.begin(); it != j.end(); ++it) {
                // Fields that the object does not mention keep their present value. An unknown or
                // read-only key is an error, and the pointer is extended first so that the message
                // names the key.
                const FieldInfo* f = cls.FindField(it.key());
                ScopedPointer p(ctx, it.key());
                if (!f || f->readOnly) return ctx.Fail("a field of " + cls.name, Json(it.key()), "unknown field");
                // A null self sends an instance field to a scratch value, so in a check-only run
                // neither the struct nor a write function of its fields is touched.
                if (!SetFieldFromJson(*f, ctx.CheckOnly() ? nullptr : out, it.value(), ctx)) return false;
            }
            return true;
        }
        case TypeKind::EventList: return detail::DecodeEventCalls(j, *t.eventCalls(out), t.eventArg, ctx);
    }
    // Each case above returns, so this is reached only by a kind the switch does not list.
    return ctx.Fail("a value the engine can read", j);
}

// The counterpart of DecodeValue: each kind is written in the shape that the decoder accepts,
// apart from values JSON cannot express, which become null. Encoding has no failure result.
Json EncodeValue(const TypeDesc& t, const void* value, ValueContext& ctx) {
    switch (t.kind) {
        case TypeKind::Bool: return *static_cast<const bool*>(value);
        case TypeKind::Int:
        case TypeKind::Enum: {
            const int64_t v = t.readInt(value);
            // A number without a name, such as 7 in an enum of three names, becomes null instead
            // of an index that DecodeValue would refuse as well.
            if (!t.enumNames.empty())
                return v >= 0 && static_cast<size_t>(v) < t.enumNames.size() ? Json(t.enumNames[static_cast<size_t>(v)]) : Json(nullptr);
            // v is signed for both sorts, so an unsigned value above the int64_t range sits in it
            // as a negative number; the cast back restores it.
            return t.isSigned ? Json(v) : Json(static_cast<uint64_t>(v));
        }
        case TypeKind::Float: {
            const double v = t.readFloat(value);
            // JSON has no NaN or infinity. DecodeNumber does not accept the null written in their
            // place.
            return std::isfinite(v) ? Json(v) : Json(nullptr);
        }
        case TypeKind::String: return *static_cast<const std::string*>(value);
        case TypeKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return Json::array({v.x, v.y});
        }
        case TypeKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case TypeKind::Rotation: {
            // Written as Euler angles because DecodeValue builds the quaternion from them.
            // Different angles can describe the same rotation, so the three numbers need not equal
            // those once read.
            const Vector3 e = static_cast<const Quaternion*>(value)->EulerAngles();
            return Json::array({e.x, e.y, e.z});
        }
        case TypeKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case TypeKind::Color32: {
            const auto& c = *static_cast<const Color32*>(value);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        case TypeKind::List: {
            Json j = Json::array();
            const TypeDesc& item = t.element();
            // listAt wants a mutable pointer; the elements are only read here.
            void* list = const_cast<void*>(value);
            for (size_t i = 0, n = t.listSize(value); i < n; ++i) j.push_back(EncodeValue(item, t.listAt(list, i), ctx));
            return j;
        }
        case TypeKind::Ref: return ctx.EncodeRef(t.readRef(value));
        case TypeKind::Struct: {
            Json j = Json::object();
            for (const FieldInfo* f : t.cls().AllFields()) j[f->name] = FieldToJson(*f, value, ctx);
            return j;
        }
        case TypeKind::EventList: return detail::EncodeEventCalls(*t.eventCalls(const_cast<void*>(value)), ctx);
    }
    return nullptr;
}

// References, structs and event lists are given as links into "$defs", so the document that embeds
// this schema has to define those entries. Because a struct is not expanded in place, a type that
// holds a list of itself does not recurse without end.
Json SchemaOfType(const TypeDesc& t) {
    switch (t.kind) {
        case TypeKind::Bool: return {{"type", "boolean"}};
        case TypeKind::Int:
        case TypeKind::Enum: {
            if (!t.enumNames.empty()) return {{"enum", t.enumNames}};
            Json s = {{"type", "integer"}};
            if (t.size < 4) {  // narrow types say their range; an int's is no help to an author
                s["minimum"] = t.minInt;
                s["maximum"] = t.maxInt;
            }
            return s;
        }
        case TypeKind::Float: return {{"type", "number"}};
        case TypeKind::String: return {{"type", "string"}};
        case TypeKind::Vector2: return FloatArraySchema(2);
        case TypeKind::Vector3:
        case TypeKind::Rotation: return FloatArraySchema(3);
        case TypeKind::Color: return FloatArraySchema(4);
        case TypeKind::Color32:
            return {{"type", "array"}, {"items", {{"type", "integer"}, {"minimum", 0}, {"maximum", 255}}},
                    {"minItems", 4}, {"maxItems", 4}};
        case TypeKind::List: return {{"type", "array"}, {"items", SchemaOfType(t.element())}};
        case TypeKind::Ref: return {{"$ref", "#/$defs/reference"}};
        case TypeKind::Struct: return {{"$ref", "#/$defs/" + t.name}};
        case TypeKind::EventList: return {{"$ref", "#/$defs/eventList"}};
    }
    // An empty schema accepts any value.
    return Json::object();
}

// --- fields ---------------------------------------------------------------------------------------

bool SetFieldFromJson(const FieldInfo& f, void* self, const Json& j, ValueContext& ctx) {
    if (f.readOnly) return ctx.Fail("a field that can be set", Json(f.name), "read-only");
    // The bounds are tested on the JSON number before anything is decoded; with bounds 0 and 1,
    // 1.5 stops here. The negated form also refuses NaN, for which both comparisons are false.
    // Something other than a number passes on to DecodeValue, which reports the wrong type.
    if (f.bounded && j.is_number() && !(j.get<double>() >= f.least && j.get<double>() <= f.most))
        return ctx.Fail(fmt::format("a number from {} to {}", f.least, f.most), j, "out of range");
    // For an instance field, a null self means the value is only to be checked. A static field has
    // no self at all, so there the context's flag decides.
    const bool scratch = f.isStatic ? ctx.CheckOnly() : self == nullptr;
    // A field with an address is decoded in place. One without goes through the scratch value
    // below, so its write function runs only with a value that decoded completely.
    if (f.address && !scratch) return DecodeValue(*f.type, j, f.address(self), ctx);
    Value v(*f.type);
    if (!DecodeValue(*f.type, j, v.get(), ctx)) return false;
    if (!scratch) {
        if (f.address) f.type->move(f.address(self), v.get());
        else f.write(self, v.get());
    }
    return true;
}

Json FieldToJson(const FieldInfo& f, const void* self, ValueContext& ctx) {
    // A field with an address is encoded where it lies; any other is first read into a temporary
    // of its type.
    if (f.address) return EncodeValue(*f.type, f.address(const_cast<void*>(self)), ctx);
    Value v(*f.type);
    f.read(self, v.get());
    return EncodeValue(*f.type, v.get(), ctx);
}

bool SetStaticFields(const ClassInfo& cls, const Json& object, ValueContext& ctx) {
    if (!object.is_object()) return ctx.Fail("an object of " + cls.name + " settings", object);
    // Everything is decoded first so a bad entry leaves every field as it was.
    std::vector<std::pair<const FieldInfo*, Value>> staged;
    for (auto it = object.begin(); it != object.end(); ++it) {
        ScopedPointer p(ctx, it.key());
        const FieldInfo* f = cls.FindField(it.key());
        if (!f || !f->isStatic || f->readOnly)
            return ctx.Fail("a setting of " + cls.name, Json(it.key()), "unknown setting");
        // Each staged Value is of its field's own type, so the second loop can move or write it
        // without further conversion.
        Value v(*f->type);
        if (!DecodeValue(*f->type, it.value(), v.get(), ctx)) return false;
        staged.emplace_back(f, std::move(v));
    }
    // A check-only run ends here, after all entries were decoded and before a setting changes.
    if (ctx.CheckOnly()) return true;
    // Nothing in this pass reports a failure, which is what makes the change all or nothing as far
    // as decoding goes. Static fields take a null self.
    for (auto& [f, v] : staged) {
        if (f->address) f->type->move(f->address(nullptr), v.get());
        else f->write(nullptr, v.get());
    }
    return true;
}

// --- operations -----------------------------------------------------------------------------------

namespace {

// Unnamed arguments are counted from one for the reader: index 1 of type int gives "argument 2
// (int)".
std::string ArgLabel(const MethodInfo& m, size_t i) {
    return m.args[i].name.empty() ? fmt::format("argument {} ({})", i + 1, m.args[i].type->name)
                                  : fmt::format("{} ({})", m.args[i].name, m.args[i].type->name);
}

std::string ArgNames(const MethodInfo& m) {
    std::string names;
    for (const ArgInfo& a : m.args)
        if (!a.name.empty()) names += (names.empty() ? "" : ", ") + a.name;
    return names.empty() ? "none by name" : names;
}

// Decodes into scratch values and resolves references through the caller's context.
class Probe final : public ValueContext {
public:
    // The flag makes struct fields inside an argument decode into scratch values as well.
    // References still go to the outer context, because only it knows which objects exist.
    explicit Probe(ValueContext& outer) : outer_(outer) { checkOnly_ = true; }
    bool ResolveRef(const Json& v, const ClassInfo& wanted, Object*& out) override {
        return outer_.ResolveRef(v, wanted, out);
    }
    Json EncodeRef(const Object* t) override { return outer_.EncodeRef(t); }

private:
    ValueContext& outer_;
};

// The pointers lead into the values, so take them once the vector has its final size, and keep the
// vector alive and unchanged for as long as they are used.
std::vector<void*> Pointers(std::vector<Value>& values) {
    std::vector<void*> out;
    out.reserve(values.size());
    for (Value& v : values) out.push_back(v.get());
    return out;
}

}  // namespace

// Positional values fill the arguments from the front, named ones go to their own slot, and slots
// left empty take their default. For arguments (a, b = 2), the positional list [1] gives 1 and 2,
// and adding b: 5 by name gives 1 and 5. out is replaced only on success.
bool DecodeArgs(const MethodInfo& m, const CallArgs& a, ValueContext& ctx, std::vector<Value>& out) {
    const size_t n = m.args.size();
    if (a.positional.size() > n)
        return ctx.Fail(n == 0 ? std::string("no argument") : fmt::format("at most {} ({})", n, m.argTypeName),
                        a.positional[n], "too many arguments");
    // One slot per declared argument, pointing into a without copying. A null slot means that
    // nothing was given, which differs from a given JSON null.
    std::vector<const Json*> given(n, nullptr);
    for (size_t i = 0; i < a.positional.size(); ++i) given[i] = &a.positional[i];
    for (const auto& [name, value] : a.named) {
        size_t k = 0;
        while (k < n && m.args[k].name != name) ++k;
        // An empty name is refused explicitly, since it would otherwise match the first argument
        // declared without a name.
        if (name.empty() || k == n)
            return ctx.Fail(fmt::format("an argument of {} ({})", m.name, ArgNames(m)), Json(name), "unknown argument");
        // This also catches a name whose slot a positional value has already filled.
        if (given[k]) return ctx.Fail("each argument once", Json(name), "argument given twice");
        given[k] = &value;
    }
    std::vector<Value> values;
    values.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const ArgInfo& arg = m.args[k];
        // A lone argument keeps the pointer of the value itself, as a field's value does.
        std::optional<ScopedPointer> p;
        if (n > 1) p.emplace(ctx, arg.name.empty() ? std::to_string(k) : arg.name);
        Value v(*arg.type);
        if (given[k]) {
            if (!DecodeValue(*arg.type, *given[k], v.get(), ctx)) return false;
        } else if (arg.byDefault) {
            // The default is copied, so the call works on a value of its own.
            arg.type->copy(v.get(), arg.byDefault->get());
        } else {
            return ctx.Fail("a value for " + ArgLabel(m, k), Json(nullptr), "missing argument");
        }
        values.push_back(std::move(v));
    }
    out = std::move(values);
    return true;
}

// Decoding errors are recorded in the probe and vanish with it, so the caller gets only a yes or
// no, apart from what the outer context's ResolveRef itself records.
bool AcceptsArgs(const MethodInfo& m, const CallArgs& a, ValueContext& ctx) {
    Probe probe(ctx);
    std::vector<Value> scratch;
    return DecodeArgs(m, a, probe, scratch);
}

// The method runs only after all its arguments have been decoded. A null result pointer discards
// the return value, and a method that returns nothing reports JSON null.
bool CallWithJson(const MethodInfo& m, void* self, const CallArgs& a, ValueContext& ctx, Json* result) {
    std::vector<Value> values;
    if (!DecodeArgs(m, a, ctx, values)) return false;
    std::vector<void*> ptrs = Pointers(values);
    if (m.result) {
        Value r(*m.result);
        m.invoke(self, ptrs.data(), r.get());
        if (result) *result = EncodeValue(*m.result, r.get(), ctx);
    } else {
        m.invoke(self, ptrs.data(), nullptr);
        if (result) *result = nullptr;
    }
    return true;
}

namespace {
CallArgs OneArg(const Json* arg) {
    CallArgs a;
    // A null pointer means a call without arguments; a pointer to a JSON null passes that null as
    // the one argument.
    if (arg) a.positional.push_back(*arg);
    return a;
}
}  // namespace

bool InvokeFromJson(const MethodInfo& m, void* self, const Json* arg, ValueContext& ctx, Json* result) {
    return CallWithJson(m, self, OneArg(arg), ctx, result);
}

// Decodes the argument once, so later calls need neither JSON nor a context. A bad argument gives
// an empty function, which the caller must test for before calling it. The method is held by
// pointer, so m has to outlive the function.
std::function<void(void* self)> BindFixedFromJson(const MethodInfo& m, const Json* arg, ValueContext& ctx) {
    struct Bound {
        std::vector<Value> values;
        std::vector<void*> ptrs;
    };
    // Shared because a std::function must be copyable: its copies use this one Bound, and ptrs
    // keeps pointing into the values beside it.
    auto bound = std::make_shared<Bound>();
    if (!DecodeArgs(m, OneArg(arg), ctx, bound->values)) return {};
    // Taken only now that DecodeArgs has put the final vector in place.
    bound->ptrs = Pointers(bound->values);
    const MethodInfo* method = &m;
    return [method, bound](void* self) { method->invoke(self, bound->ptrs.data(), nullptr); };
}

// A dry run for the single-argument form: it applies the same decoding as InvokeFromJson but does
// not invoke the method.
bool AcceptsJsonArg(const MethodInfo& m, const Json& arg, ValueContext& ctx) {
    return AcceptsArgs(m, OneArg(&arg), ctx);
}

}  // namespace nw
