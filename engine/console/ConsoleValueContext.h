#pragma once
// How the console reads and writes references: an object by path ("/Root/Child" or
// "Scene:/Root/Child", inactive objects included), the component of the wanted class on it, or a
// shared asset by its content path ("data/levels.json"). References read back the same way.
#include "engine/reflect/Codecs.h"

#include <string>
#include <string_view>

namespace nw {

class Engine;
class SceneObject;

class ConsoleValueContext final : public ValueContext {
public:
    explicit ConsoleValueContext(Engine& engine) : engine_(engine) {}

    bool ResolveRef(const Json& value, const ClassInfo& wanted, Object*& out) override;
    Json EncodeRef(const Object* target) override;

    // The object at a console path, inactive ones included; null when the path names none.
    static SceneObject* FindObject(std::string_view path);
    // Whether the text has the form of a console path at all.
    static bool IsPath(std::string_view path);

private:
    Engine& engine_;
};

}  // namespace nw
