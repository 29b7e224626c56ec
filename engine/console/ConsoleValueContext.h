#pragma once
// How the console names things and reads and writes references:
// - an object by path: "/Root/Child" or "Scene:/Root/Child", inactive objects included; a name
//   shared by siblings takes an index from 0 in hierarchy order, "/Spawner/Bat[1]";
// - the component of the wanted class on an object;
// - a shared asset by its content path ("data/levels.json"; on a command line "asset:data/levels.json").
// References read back the same way, with an index wherever siblings share the name.
#include "engine/reflect/Codecs.h"

#include <string>
#include <string_view>

namespace nw {

class Engine;
class SceneObject;
class Asset;

class ConsoleValueContext final : public ValueContext {
public:
    explicit ConsoleValueContext(Engine& engine) : engine_(engine) {}

    bool ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) override;
    Json EncodeRef(const Object* target) override;

    // The object at a console path, inactive ones included; null when the path names none.
    static SceneObject* FindObject(std::string_view path);
    // Whether the text has the form of an object path at all.
    static bool IsPath(std::string_view path);
    // The path of an object, with an index on each name its siblings share.
    static std::string PathOf(const SceneObject& object);
    // The name of an object among its siblings: "Bat" or, when shared, "Bat[1]".
    static std::string NameAmongSiblings(const SceneObject& object);

private:
    Engine& engine_;
};

}  // namespace nw
