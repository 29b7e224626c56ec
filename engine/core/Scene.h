#pragma once
// A loaded scene: owns its objects. The roots are kept in order; children order lives in Transform.
#include "nw/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace nw {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

private:
    friend class SceneAccess;
    std::string name_;
    int buildIndex_;
    std::vector<SceneObject*> roots_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // every object of the scene, any depth
};

}  // namespace nw
