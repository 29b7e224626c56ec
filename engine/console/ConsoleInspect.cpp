// Looking around: what is loaded (ls) and what every class offers (classes).
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleBuiltins.h"
#include "engine/console/ConsoleValues.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "nw/Asset.h"
#include "nw/Class.h"
#include "nw/Component.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <fmt/format.h>

#include <algorithm>

namespace nw {

namespace {

// A path as a script would write it: quoted when a plain word would not carry it.
std::string Word(const std::string& text) {
    // An empty text would disappear as a word, and a leading quote would read as the start of a
    // quoted one, so both are quoted. A quote further in, as in a"b, does not force quoting.
    bool plain = !text.empty() && text[0] != '"';
    // The casts make the range tests see a byte as 0 to 255 whether or not plain char is signed,
    // so the bytes of a non-ASCII character (0x80 and up) lead to quotes. Door#2 is quoted for its
    // '#'.
    for (char c : text)
        if (IsConsoleSpace(c) || c == '#' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
            plain = false;
    return plain ? text : QuoteConsoleText(text);
}

// There is no default case, so a compiler that warns about unhandled enumerators can point at a
// new ClassKind. A value without a case ends at "?".
const char* KindName(ClassKind kind) {
    switch (kind) {
        case ClassKind::Abstract: return "abstract";
        case ClassKind::Component: return "component";
        case ClassKind::Asset: return "asset";
        case ClassKind::Struct: return "record";
        case ClassKind::SceneObject: return "scene object";
        case ClassKind::Static: return "static";
    }
    return "?";
}

std::string FieldLine(const FieldInfo& f) {
    return fmt::format("  {}field {}: {}{}\n", f.isStatic ? "static " : "", f.name, f.typeName,
                       f.readOnly ? ", read-only" : "");
}

// "operation Spawn(count: int, delay: float = 0.5): bool"
std::string MethodLine(const MethodInfo& m) {
    // Defaults are encoded with a plain context instead of a console's own values_, which lets
    // this free function serve Describe without a Console.
    PlainValueContext plain;
    std::string args;
    for (const ArgInfo& a : m.args) {
        if (!args.empty()) args += ", ";
        // The conditional binds looser than +, so a named argument gives "count: int" and an
        // unnamed one just "int".
        args += a.name.empty() ? a.type->name : a.name + ": " + a.type->name;
        // A null byDefault marks an argument that has no default.
        if (a.byDefault) args += " = " + ShowConsoleValue(EncodeValue(*a.type, a.byDefault->get(), plain));
    }
    return fmt::format("  {}operation {}({}){}\n", m.isStatic ? "static " : "", m.name, args,
                       m.result ? ": " + m.result->name : "");
}

std::string Describe(const ClassInfo& cls) {
    std::string out = fmt::format("{}  {}", cls.name, KindName(cls.kind));
    if (cls.base) out += ", derives from " + cls.base->name;
    out += "\n";
    for (const FieldInfo* f : cls.AllFields()) out += FieldLine(*f);
    // The walk up from cls collects the most derived class first, and the reversed loop prints the
    // root's operations first. For C from B from A the chain is C, B, A and the output A, B, C.
    // Nothing is merged: an operation listed by both a base and a derived class appears twice.
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &cls; c; c = c->base) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const MethodInfo& m : (*it)->methods) out += MethodLine(m);
    return out;
}

}  // namespace

// Picks the listing by the form of the argument. The bare "static:" and "asset:" are compared
// before the prefix tests, which they would also pass; "static:" would then be looked up as a
// class with an empty name. What matches no prefix is taken as an object's path.
void Console::CmdList(ConsoleWords& w) {
    if (w.Done()) {
        for (Scene* s : engine_.LoadedScenes()) {
            out_ << fmt::format("scene {}{}\n", Word(s->name()), s == &engine_.ActiveScene() ? " (active)" : "");
            for (SceneObject* r : s->roots())
                if (!r->IsDestroyed()) out_ << "  " << Word(ConsoleValueContext::PathOf(*r)) << '\n';
        }
        return;
    }
    std::string path = w.Next("PATH");
    w.End();
    if (path == "static:") {
        std::vector<std::string> names;
        for (const ClassInfo* c : ClassRegistry::Get().All())
            if (c->kind == ClassKind::Static) names.push_back(c->name);
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) out_ << "static:" << n << '\n';
        return;
    }
    // rfind with position 0 can match only at the start, so this is a starts-with test. The 7
    // below is the length of "static:", leaving "Time" of "static:Time".
    if (path.rfind("static:", 0) == 0) {
        const ClassInfo* cls = ClassRegistry::Get().Find(std::string_view(path).substr(7));
        // A class that exists but is of another kind gets the same message as an unknown one.
        // ConsoleBad has to leave by throwing, since cls is dereferenced right after.
        if (!cls || cls->kind != ClassKind::Static) ConsoleBad(fmt::format("no static class {}", QuoteConsoleText(path.substr(7))));
        // The values too: a class of statics is small, and there is no object to `get` them from first.
        out_ << fmt::format("{}  static\n", path);
        // Statics have no instance, hence the null object passed to get.
        for (const FieldInfo* f : cls->AllFields())
            out_ << fmt::format("  field {}: {} = {}\n", f->name, f->typeName, ShowConsoleValue(f->get(nullptr, values_)));
        for (const MethodInfo& m : cls->methods) out_ << MethodLine(m);
        return;
    }
    if (path == "asset:") {
        for (Asset* a : engine_.content().LoadedAssets())
            out_ << fmt::format("{}  {}\n", Word("asset:" + a->path()), a->GetClass().name);
        return;
    }
    if (path.rfind("asset:", 0) == 0) {
        Asset& a = AssetAt(path);
        out_ << fmt::format("{}  {}\n", Word("asset:" + a.path()), a.GetClass().name);
        for (const FieldInfo* f : a.GetClass().AllFields()) out_ << FieldLine(*f);
        return;
    }
    SceneObject& o = ObjectAt(path);
    // The own flag is consulted only once the hierarchy says inactive: an object that is on itself
    // can then be off only through a parent.
    std::string state = o.activeInHierarchy() ? "active" : o.activeSelf() ? "inactive (a parent is off)" : "inactive";
    out_ << fmt::format("{}  in {}, {}\n", Word(ConsoleValueContext::PathOf(o)), Word(o.scene()->name()), state);
    for (const auto& c : o.components())
        out_ << fmt::format("  component {}{}\n", c->GetClass().name, c->enabled() ? "" : " (disabled)");
    // Direct children only; to go deeper, list a child by the path printed here.
    for (Transform* t : o.transform().children()) {
        SceneObject& child = *t->sceneObject();
        if (child.IsDestroyed()) continue;
        // The child's own flag is tested, so under a switched-off parent a child that is itself on
        // gets no " (off)".
        out_ << fmt::format("  child {}{}\n", Word(ConsoleValueContext::PathOf(child)), child.activeSelf() ? "" : " (off)");
    }
}

void Console::CmdClasses(ConsoleWords& w) {
    if (!w.Done()) {
        std::string name = w.Next("a class name");
        w.End();
        const ClassInfo* cls = ClassRegistry::Get().Find(name);
        if (!cls) ConsoleBad(fmt::format("unknown class {}", QuoteConsoleText(name)));
        out_ << Describe(*cls);
        return;
    }
    // Sorting works on a copy of the pointers, which leaves the registry's own order alone.
    std::vector<const ClassInfo*> all(ClassRegistry::Get().All().begin(), ClassRegistry::Get().All().end());
    std::sort(all.begin(), all.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->name < b->name; });
    for (const ClassInfo* c : all) out_ << Describe(*c);
}

bool Console::Builtins::AddInspecting() {
    using W = ConsoleWords;
    Add("Inspecting", "ls", "ls [PATH]",
        "without PATH: the loaded scenes and their root objects. With an object's PATH: its scene and state, its "
        "components and its children (each child by the path that names it, with an index where siblings share a "
        "name). `ls asset:` lists the loaded assets, `ls asset:FILE` an asset's class and fields; `ls static:` lists the "
        "static classes, `ls static:CLASS` one with its fields' values and its operations",
        [](Console& c, W& w) -> int { c.CmdList(w); return kConsoleOk; });
    Add("Inspecting", "classes", "classes [CLASS]",
        "every class (or one) with its kind, its base, its fields (type, read-only) and its operations (argument "
        "type), bases first",
        [](Console& c, W& w) -> int { c.CmdClasses(w); return kConsoleOk; });
    return true;
}

namespace {
// Initialising this constant is what registers the commands; its value is not used here.
// AddInspecting returns true just to make that possible.
const bool inspectingAdded = Console::Builtins::AddInspecting();
}

}  // namespace nw
