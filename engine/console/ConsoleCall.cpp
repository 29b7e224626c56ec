// The call command: an operation with its arguments by position or by name, and a check of what
// it returns (`=> EXPECTED`).
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleValues.h"
#include "nw/Class.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace nw {

namespace {

// A call line after the operation: JSON values separated by spaces, NAME=VALUE for an argument
// by name, then optionally `=> EXPECTED` to check the result.
struct CallLine {
    // Values are still JSON text here; CmdCall parses them, so that its messages can name the
    // argument.
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> named;
    // Empty when the line has no `=>`, in which case the result is printed instead of checked.
    std::optional<std::string> expected;
};

// Where the JSON value at the start of s ends: strings and brackets may hold spaces.
size_t ValueEnd(std::string_view s) {
    auto skipString = [&](size_t i) {  // i at the opening quote; returns the index after the closing one
        // A backslash skips the character after it, so the escaped quote in "a\"b" does not end
        // the string. With no closing quote, i may run past the end, and the min below brings it
        // back to the length.
        for (++i; i < s.size() && s[i] != '"'; i += s[i] == '\\' ? 2 : 1) {}
        return std::min(i + 1, s.size());
    };
    // Needs a non-empty s; SplitCallLine only calls this with text left to read.
    if (s[0] == '"') return skipString(0);
    if (s[0] == '[' || s[0] == '{') {
        // One counter serves both kinds of bracket: `[1, {"a": 2}] x` goes 1, 2, 1, 0 and ends
        // after the `]`. Mismatched kinds are not noticed here but left to the JSON parser.
        // Brackets inside strings are skipped above.
        int depth = 0;
        for (size_t i = 0; i < s.size();) {
            if (s[i] == '"') {
                i = skipString(i);
                continue;
            }
            if (s[i] == '[' || s[i] == '{') ++depth;
            else if ((s[i] == ']' || s[i] == '}') && --depth == 0) return i + 1;
            ++i;
        }
        // Never closed: the whole rest is the value, so the parser sees the broken text in full.
        return s.size();
    }
    // A bare value runs to the next space, so `=>` after one needs a space before it: `2=>3` is
    // read as a single value.
    size_t i = 0;
    while (i < s.size() && !IsConsoleSpace(s[i])) ++i;
    return i;
}

CallLine SplitCallLine(std::string_view rest) {
    CallLine line;
    rest = TrimConsoleText(rest);
    while (!rest.empty()) {
        // Looked for only where a value could start, so a `=>` inside a quoted string stays part
        // of that string. All that follows belongs to the expected result, including `within T`.
        if (rest.substr(0, 2) == "=>") {
            std::string_view expected = TrimConsoleText(rest.substr(2));
            if (expected.empty()) ConsoleBad("missing the expected result after =>");
            line.expected = std::string(expected);
            break;
        }
        size_t name = 0;
        while (name < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[name])) || rest[name] == '_')) ++name;
        std::string argName;
        // A leading digit rules out a name, and a quoted value such as "a=b" never gets here as a
        // name because its first character is a quote.
        if (name > 0 && name < rest.size() && rest[name] == '=' && !std::isdigit(static_cast<unsigned char>(rest[0]))) {
            argName = std::string(rest.substr(0, name));
            rest = rest.substr(name + 1);
            if (rest.empty() || IsConsoleSpace(rest[0])) ConsoleBad(fmt::format("missing the value of {}=", argName));
        }
        const size_t end = ValueEnd(rest);
        std::string value(rest.substr(0, end));
        rest = TrimConsoleText(rest.substr(end));
        // Once one argument is named, the later ones must be too: `1 delay=2` is accepted,
        // `delay=2 1` is refused.
        if (!argName.empty()) line.named.emplace_back(std::move(argName), std::move(value));
        else if (!line.named.empty()) ConsoleBad(fmt::format("argument {} by position after one by name", value));
        else line.positional.push_back(std::move(value));
    }
    return line;
}

// "Spawn(count: int, delay: float = 1)": an overload as messages show it.
std::string Signature(const MethodInfo& m) {
    PlainValueContext plain;
    std::string s;
    for (const ArgInfo& a : m.args) {
        if (!s.empty()) s += ", ";
        s += a.name.empty() ? a.type->name : a.name + ": " + a.type->name;
        // Defaults are shown as JSON, the form in which the user would type them.
        if (a.byDefault) s += " = " + ShowConsoleValue(EncodeValue(*a.type, a.byDefault->get(), plain));
    }
    return m.name + "(" + s + ")";
}

std::string ShowArgs(const CallArgs& args) {
    if (args.positional.empty() && args.named.empty()) return "no argument";
    std::string s;
    for (const Json& v : args.positional) s += (s.empty() ? "" : ", ") + ShowConsoleValue(v);
    for (const auto& [name, v] : args.named) s += (s.empty() ? "" : ", ") + name + "=" + ShowConsoleValue(v);
    return (args.positional.size() + args.named.size() == 1 ? "the argument " : "the arguments ") + s;
}

}  // namespace

// Everything on the line is parsed before the operation runs, so a typing mistake has no side
// effects. The overload is then picked by trying the arguments without calling, and only the
// chosen one is called, with values_ converting references on the way in and out.
int Console::CmdCall(ConsoleWords& w) {
    std::string path = w.Next("PATH");
    Member m = Resolve(path, w.Next("Class.Operation"));
    CallLine line = SplitCallLine(w.RestOrEmpty());
    CallArgs args;
    for (size_t i = 0; i < line.positional.size(); ++i)
        args.positional.push_back(ParseConsoleValue(line.positional[i], line.positional.size() == 1 ? "the argument" : fmt::format("argument {}", i + 1)));
    for (const auto& [name, text] : line.named) args.named.emplace_back(name, ParseConsoleValue(text, "the argument " + name));
    std::optional<ConsoleExpected> expected;
    if (line.expected) expected = ParseConsoleExpected(*line.expected, "the expected result");

    auto methods = m.cls->FindMethods(m.name);
    if (methods.empty())
        ConsoleBad(fmt::format("{} has no operation \"{}\" (operations: {})", m.cls->name, m.name,
                        JoinConsoleNames(m.cls->methods, [](const MethodInfo& x) { return x.name; })));
    // The first overload the arguments fit is called.
    const MethodInfo* chosen = nullptr;
    // The order of FindMethods decides when several overloads fit. The error is cleared each time
    // because values_ is shared and would otherwise carry over the failure of the overload before.
    for (const MethodInfo* x : methods) {
        values_.ClearError();
        if (AcceptsArgs(*x, args, values_)) {
            chosen = x;
            break;
        }
    }
    if (!chosen) {
        std::string forms;
        for (const MethodInfo* x : methods) forms += (forms.empty() ? "" : " or ") + Signature(*x);
        std::string why;
        // With several overloads each may fail for its own reason, so the message then lists only
        // the forms.
        if (methods.size() == 1) {
            // One form: say which argument did not fit.
            values_.ClearError();
            std::vector<Value> scratch;
            // A check-only context with its own error state: it looks up references through
            // values_, and what goes wrong is read from here.
            struct Checking final : ValueContext {
                ValueContext& outer;
                explicit Checking(ValueContext& o) : outer(o) { checkOnly_ = true; }
                bool ResolveRef(const Json& v, const ClassInfo& c, Object*& out) override { return outer.ResolveRef(v, c, out); }
                Json EncodeRef(const Object* t) override { return outer.EncodeRef(t); }
            } checking(values_);
            DecodeArgs(*methods.front(), args, checking, scratch);
            // The pointer's first character, the slash, is dropped, so `/count` shows as `count:
            // `. The test for empty is needed because substr(1) throws on an empty string.
            if (checking.Failed())
                why = fmt::format(" ({}{})", checking.ErrorPointer().empty() ? "" : checking.ErrorPointer().substr(1) + ": ",
                                  checking.Error());
        }
        ConsoleBad(fmt::format("{}.{} takes {}; found {}{}", m.cls->name, m.name, forms, ShowArgs(args), why));
    }
    values_.ClearError();
    Json result;
    // The method may belong to a base class of the target, so the pointer is converted to the
    // owner's type before it becomes a void*. Static operations have no object.
    void* self = chosen->isStatic ? nullptr : chosen->owner->cast(m.target);
    if (!CallWithJson(*chosen, self, args, values_, &result))
        ConsoleBad(fmt::format("bad argument for {}.{}: {}", m.cls->name, m.name, values_.Error()));
    if (expected) {
        if (!chosen->result) ConsoleBad(fmt::format("{} returns nothing to check", Signature(*chosen)));
        if (!ConsoleValuesMatch(result, expected->value, expected->tolerance, expected->tolerant))
            return Fail(fmt::format("{}.{} => {}", m.cls->name, m.name, ShowConsoleValue(expected->value)),
                        ShowConsoleValue(result));
        return kConsoleOk;
    }
    // A null result prints nothing, so operations that return none stay silent.
    if (!result.is_null()) out_ << fmt::format("{} {}.{} = {}\n", path, m.cls->name, m.name, ShowConsoleValue(result));
    return kConsoleOk;
}


}  // namespace nw
