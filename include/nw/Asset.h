#pragma once
// Shared data assets: loaded once per run from content files and handed, as the same instance, to
// every scene that names them. Templates are the object trees that scenes copy.
#include "nw/Class.h"
#include "nw/Object.h"

#include <string>
#include <vector>

namespace nw {

class Transform;
class SceneObject;

class Asset : public Object {
public:
    using ThisClass = Asset;
    using BaseClass = void;
    static constexpr const char* StaticClassName() { return "Asset"; }
    static constexpr ClassKind StaticClassKind() { return ClassKind::Abstract; }
    const ClassInfo& GetClass() const override;

    // The content path it was loaded from, e.g. "data/levels.json".
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

    // Called once the asset's fields are set, on the main thread.
    virtual void OnLoaded() {}
    // Of the templates this asset names, the content paths of those a scene load that names it
    // opens (a level catalogue opens its current level): the load reads, checks and prepares
    // those; the rest are read when first copied. Empty: none. Main thread, when a load starts.
    virtual std::vector<std::string> TemplatesInPlay() const { return {}; }

private:
    friend class AssetAccess;
    std::string path_;
    std::string name_;
};

// An object tree stored in its own file, copied into a scene by Instantiate.
class Template final : public Asset {
    NW_ASSET(Template, Asset)
public:
    const std::string& rootName() const { return rootName_; }

private:
    friend class AssetAccess;
    std::string rootName_;
};

}  // namespace nw
