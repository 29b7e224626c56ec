/*
 * Translates between console text and live game references in both directions. For reading,
 * ResolveRef sends asset paths to the content library and object paths to FindObject, which splits
 * the text into segments and searches each candidate scene for the first object that fits them
 * all. For writing, EncodeRef climbs from an object to its root through PathOf and
 * NameAmongSiblings. Both directions count same-named siblings in the same order, so a change to
 * the counting on one side has to be made on the other.
 */
#include "engine/console/ConsoleValueContext.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "nw/Asset.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <charconv>
#include <utility>
#include <vector>

namespace nw {

namespace {

struct Segment {
    std::string_view name;
    std::string_view whole;  // as written, for a name that merely looks indexed
    int index = -1;          // -1: the first that leads on
};

// An index is split off only when a non-empty name comes before digits in brackets: "Bat[1]" gives
// name "Bat" and index 1. "[1]", "Bat[]", "Bat[x]", "Bat[-1]" and a number too large for int stay
// plain names with index -1. The views point into the caller's text, which must outlive the
// segment.
Segment ParseSegment(std::string_view s) {
    Segment seg{s, s, -1};
    if (s.size() < 3 || s.back() != ']') return seg;
    size_t open = s.rfind('[');
    if (open == std::string_view::npos || open == 0 || open + 2 > s.size() - 1) return seg;
    std::string_view digits = s.substr(open + 1, s.size() - open - 2);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 0) return seg;
    seg.name = s.substr(0, open);
    seg.index = n;
    return seg;
}

// Live objects among `siblings` that the segment names, in order.
std::vector<SceneObject*> Matching(const std::vector<SceneObject*>& siblings, const Segment& seg) {
    std::vector<SceneObject*> named;
    for (SceneObject* o : siblings)
        if (!o->IsDestroyed() && o->name() == seg.name) named.push_back(o);
    if (seg.index < 0) return named;
    if (static_cast<size_t>(seg.index) < named.size()) return {named[static_cast<size_t>(seg.index)]};
    // The index picks none: the brackets may be part of the name.
    named.clear();
    for (SceneObject* o : siblings)
        if (!o->IsDestroyed() && o->name() == seg.whole) named.push_back(o);
    return named;
}

std::vector<SceneObject*> ChildrenOf(const SceneObject& o) {
    std::vector<SceneObject*> out;
    for (Transform* t : o.transform().children()) out.push_back(t->sceneObject());
    return out;
}

// The first object in hierarchy order that the whole path leads to. Depth-first with a stack of
// its own, so a path of any length is safe.
SceneObject* FindIn(const Scene& scene, const std::vector<Segment>& path) {
    // Each entry pairs an object with the position of the segment it matched. Matches are pushed
    // in reverse so the earliest sibling is popped first. For "/A/B" with two roots A of which
    // only the second has a child B, the first A is popped and adds nothing, then the second leads
    // to B. The path needs at least one segment, which FindObject ensures.
    std::vector<std::pair<size_t, SceneObject*>> stack;
    auto push = [&](size_t level, const std::vector<SceneObject*>& found) {
        for (auto it = found.rbegin(); it != found.rend(); ++it) stack.emplace_back(level, *it);
    };
    push(0, Matching(scene.roots(), path[0]));
    while (!stack.empty()) {
        auto [level, o] = stack.back();
        stack.pop_back();
        if (level + 1 == path.size()) return o;
        push(level + 1, Matching(ChildrenOf(*o), path[level + 1]));
    }
    return nullptr;
}

// Roots have no parent to list them, so theirs come straight from the scene, while children are
// collected into `scratch`. The returned reference may point to `scratch`, which must live as long
// as the result is used.
const std::vector<SceneObject*>& SiblingsOf(const SceneObject& o, std::vector<SceneObject*>& scratch) {
    if (Transform* p = o.transform().parent()) return scratch = ChildrenOf(*p->sceneObject());
    return o.scene()->roots();
}

}  // namespace

bool ConsoleValueContext::IsPath(std::string_view path) {
    return (!path.empty() && path[0] == '/') || path.find(":/") != std::string_view::npos;
}

SceneObject* ConsoleValueContext::FindObject(std::string_view path) {
    if (!IsPath(path)) return nullptr;
    Engine& engine = Engine::Current();
    std::vector<Scene*> scenes;
    if (path[0] != '/') {
        size_t colon = path.find(":/");
        Scene* s = engine.FindScene(path.substr(0, colon));
        if (!s) return nullptr;
        scenes.push_back(s);
        // "Main:/Root" has its colon at 4, so five characters go and "/Root" is left, the same
        // form as a path without a scene.
        path.remove_prefix(colon + 1);
    } else {
        scenes = engine.LoadedScenes();
    }
    std::vector<Segment> segments;
    path.remove_prefix(1);
    while (true) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // An empty part refuses the whole path: "/", "/A//B" and "/A/" name nothing.
        if (part.empty()) return nullptr;
        segments.push_back(ParseSegment(part));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    for (Scene* s : scenes)
        if (SceneObject* o = FindIn(*s, segments)) return o;
    return nullptr;
}

std::string ConsoleValueContext::NameAmongSiblings(const SceneObject& object) {
    std::vector<SceneObject*> scratch;
    int index = 0, count = 0;
    for (SceneObject* o : SiblingsOf(object, scratch)) {
        // Destroyed siblings are passed over, as in Matching, or the index would not read back to
        // the same object.
        if (o->IsDestroyed() || o->name() != object.name()) continue;
        if (o == &object) index = count;
        ++count;
    }
    return count > 1 ? object.name() + "[" + std::to_string(index) + "]" : object.name();
}

std::string ConsoleValueContext::PathOf(const SceneObject& object) {
    std::vector<std::string> names;
    for (const SceneObject* o = &object; o;) {
        names.push_back(NameAmongSiblings(*o));
        Transform* parent = o->transform().parent();
        o = parent ? parent->sceneObject() : nullptr;
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + *it;
    return path;
}

bool ConsoleValueContext::ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) {
    // Cleared first, so a failed call leaves null and not an old pointer.
    out = nullptr;
    const bool wantsAsset = wanted.kind == ClassKind::Asset || wanted.IsA(ClassOf<Asset>());
    if (!value.is_string())
        return Fail(wantsAsset ? "an asset path \"data/file.json\" or null" : "a path \"/Root/Child\" or null", value);
    const std::string text = value.get<std::string>();
    if (wantsAsset) {
        LoadError e;
        Asset* asset = engine_.content().GetAsset(text, &e);
        if (!asset) return Fail("a loadable asset", value, e.ToString());
        if (!asset->IsA(wanted)) return Fail("an asset of class " + wanted.name, value, "wrong asset class " + asset->GetClass().name);
        out = asset;
        return true;
    }
    if (!IsPath(text)) return Fail("a path \"/Root/Child\" or \"Scene:/Root/Child\"", value);
    SceneObject* object = FindObject(text);
    if (!object) return Fail("the path of a loaded object", value, "no such object");
    if (wanted.kind == ClassKind::SceneObject) {
        out = object;
        return true;
    }
    Component* c = object->GetComponent(wanted);
    if (!c) return Fail("an object with a " + wanted.name, value, "wrong reference type");
    out = c;
    return true;
}

Json ConsoleValueContext::EncodeRef(const Object* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return PathOf(*o);
    if (auto* c = dynamic_cast<const Component*>(target)) return c->sceneObject() ? Json(PathOf(*c->sceneObject())) : Json(nullptr);
    if (auto* a = dynamic_cast<const Asset*>(target)) return a->path();
    return nullptr;
}

}  // namespace nw
