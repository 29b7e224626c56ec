#include "engine/console/ConsoleValueContext.h"

#include "engine/core/Engine.h"
#include "platform/Asset.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"

namespace nw {

bool ConsoleValueContext::IsPath(std::string_view path) {
    return (!path.empty() && path[0] == '/') || path.find(":/") != std::string_view::npos;
}

SceneObject* ConsoleValueContext::FindObject(std::string_view path) {
    if (!IsPath(path)) return nullptr;
    return Objects::Find(path, /*includeInactive=*/true);
}

bool ConsoleValueContext::ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) {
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
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return o->Path();
    if (auto* c = dynamic_cast<const Component*>(target)) return c->sceneObject() ? Json(c->sceneObject()->Path()) : Json(nullptr);
    if (auto* a = dynamic_cast<const Asset*>(target)) return a->path();
    return nullptr;
}

}  // namespace nw
