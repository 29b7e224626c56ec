// The preference commands: read and write the store the game uses.
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleValues.h"
#include "nw/PreferenceStore.h"

#include <fmt/format.h>

#include <limits>
#include <optional>
#include <ostream>

namespace nw {

namespace {

// These words are also spelled out in KindNamed, SetPref, ExpectPref and the usage texts, so a new
// kind has to be added in each, and in ShowPref. The "?" is for a value outside the enum.
const char* KindName(PrefKind k) {
    switch (k) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::String: return "string";
    }
    return "?";
}

// The match is exact: "Int" gives nullopt.
std::optional<PrefKind> KindNamed(std::string_view word) {
    if (word == "int") return PrefKind::Int;
    if (word == "float") return PrefKind::Float;
    if (word == "string") return PrefKind::String;
    return std::nullopt;
}

// Names and stored strings are shown quoted with any bytes that are not UTF-8 escaped: the game
// may have stored anything.
std::string ShowPref(const PrefValue& v) {
    // The kind is shown with the value because the number alone need not tell an int from a float.
    switch (v.kind) {
        case PrefKind::Int: return fmt::format("{} (int)", v.i);
        case PrefKind::Float: return fmt::format("{} (float)", v.f);
        case PrefKind::String: return fmt::format("{} (string)", QuoteConsoleText(v.s));
    }
    return "?";
}

// The setter replaces the entry's kind along with its value, so setting a float entry as an int
// turns it into an int. An unknown kind sets nothing.
void SetPref(ConsoleWords& w, PreferenceStore& prefs) {
    std::string name = w.Next("a preference name");
    std::string kind = w.Next("int, float or string");
    if (kind == "int") {
        // The limits passed are those of int, which the narrowing cast relies on.
        int v = static_cast<int>(console_args::Whole(w.Next("an int"), "the value", std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
        w.End();
        prefs.SetInt(name, v);
    } else if (kind == "float") {
        prefs.SetFloat(name, console_args::Float(w.Next("a float"), "the value"));
        w.End();
    } else if (kind == "string") {
        // Quoted: a JSON string (spaces kept); otherwise the rest of the line as written.
        std::string rest = w.RestOrEmpty();
        std::string value = rest;
        // The rest of the line has already been taken from w, so a quoted value is read, and its
        // end checked, by a second reader over that text. With nothing after the kind, the empty
        // string is stored.
        if (!rest.empty() && rest[0] == '"') {
            ConsoleWords quoted(rest);
            value = quoted.Next("the string");
            quoted.End();
        }
        prefs.SetString(name, value);
    } else {
        ConsoleBad(fmt::format("expected int, float or string, found \"{}\"", kind));
    }
}

int PrefsCommand(Console& c, ConsoleWords& w) {
    std::string action = w.Next("get, set or delete-all");
    // Looked up on each run, so the command acts on the store installed at that moment.
    PreferenceStore& prefs = Prefs();
    if (action == "get") {
        std::string name = w.Next("a preference name");
        w.End();
        // Find is used rather than a typed getter, as those hide an entry of another kind behind
        // the default. A missing entry is an answer here, not a failure.
        auto v = prefs.Find(name);
        c.out() << fmt::format("pref {} = {}\n", QuoteConsoleText(name), v ? ShowPref(*v) : std::string("not set"));
    } else if (action == "set") {
        SetPref(w, prefs);
    } else if (action == "delete-all") {
        w.End();
        prefs.DeleteAll();
    } else {
        ConsoleBad(fmt::format("expected prefs get, prefs set or prefs delete-all, found \"prefs {}\"", action));
    }
    return kConsoleOk;
}

// Compares one entry with the wanted value and fails with both shown. It reads the store's map, so
// a value set earlier in the same frame counts already.
int ExpectPref(Console& c, ConsoleWords& w) {
    std::string name = w.Next("a preference name");
    // Stays empty when no kind word is given; a number then matches an int or a float entry alike.
    std::optional<PrefKind> kind;
    for (const char* k : {"int", "float", "string"})
        if (w.Take(k)) kind = KindNamed(k);
    ConsoleExpected wanted = ParseConsoleExpected(w.RestOrEmpty(), "the VALUE");
    const Json& value = wanted.value;
    if (!value.is_null() && !value.is_number() && !value.is_string())
        ConsoleBad("the VALUE of a preference is a number, a string or null (not set)");
    // Null stands for no entry at all, and a missing entry has no kind to compare.
    if (kind && value.is_null()) ConsoleBad("a kind and null do not go together: write expect-pref NAME null");
    // Both sides must agree on being text: int with "5" is refused, and so is string with 5.
    if (kind && (*kind == PrefKind::String) != value.is_string())
        ConsoleBad(fmt::format("a {} preference takes a {} VALUE", KindName(*kind), *kind == PrefKind::String ? "string" : "number"));
    auto v = Prefs().Find(name);
    bool ok = false;
    // A missing entry matches null alone, and an existing one never does: each case below needs a
    // string or a number. A kind that differs fails before the values are compared, so a float 3
    // does not satisfy int 3.
    if (!v) ok = value.is_null();
    else if (kind && v->kind != *kind) ok = false;
    else if (v->kind == PrefKind::String) ok = value.is_string() && value.get<std::string>() == v->s;
    else if (value.is_number())
        ok = ConsoleValuesMatch(v->kind == PrefKind::Int ? Json(v->i) : Json(v->f), value, wanted.tolerance, wanted.tolerant);
    if (!ok) {
        std::string shown = value.is_null() ? "not set" : ShowConsoleValue(value);
        // The wanted kind is added only when one was asked for. ShowPref names the stored kind
        // too, so a mismatch in kind alone is visible in the message.
        if (kind) shown += fmt::format(" ({})", KindName(*kind));
        return c.Fail(fmt::format("pref {} = {}", QuoteConsoleText(name), shown), v ? ShowPref(*v) : std::string("not set"));
    }
    return kConsoleOk;
}

// Initializing this constant is what registers the commands. Because of the &&, expect-pref is
// added only if adding prefs returned true.
const bool added =
    AddConsoleCommand({.name = "prefs",
                       .usage = "prefs get NAME",
                       .section = "Preferences",
                       .summary = "prints `pref \"NAME\" = VALUE (KIND)` or `not set`",
                       .run = PrefsCommand,
                       .more = {{"prefs set NAME int|float|string VALUE",
                                 "writes an entry; a string is the rest of the line, or a JSON string when quoted"},
                                {"prefs delete-all", "removes every entry"}}}) &&
    AddConsoleCommand({.name = "expect-pref",
                       .usage = "expect-pref NAME [int|float|string] VALUE [within T]",
                       .section = "Preferences",
                       .summary = "VALUE is a number (matches an int or float entry, within 1e-4 or T), a JSON string (a "
                                  "string entry) or `null` (no entry). With a kind, the entry must also be stored as "
                                  "that kind",
                       .run = ExpectPref});

}  // namespace

}  // namespace nw
