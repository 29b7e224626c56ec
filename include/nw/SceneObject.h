#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and an ordered list of
// components. The scene owns its objects; everything else refers to them through Ref<T>.
#include "nw/Class.h"
#include "nw/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Component;
class Transform;
class Scene;

class SceneObject final : public Object {
public:
    using ThisClass = SceneObject;
    using BaseClass = void;
    static constexpr const char* StaticClassName() { return "SceneObject"; }
    static constexpr ClassKind StaticClassKind() { return ClassKind::SceneObject; }
    const ClassInfo& GetClass() const override;
    static void Bind(ClassBuilder<SceneObject>& b);

    // Creates an object in the active scene (or under `parent`, in the parent's scene).
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the enable or disable hooks of every component that changes state, in hierarchy order.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    // Marked for destruction at the end of the frame: searches skip it already.
    bool IsDestroyed() const { return destroyed_; }

    template <typename T> T* AddComponent();
    Component* AddComponent(const ClassInfo& cls);
    template <typename T> T* GetComponent() const;
    Component* GetComponent(const ClassInfo& cls) const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    Component* GetComponentInChildren(const ClassInfo& cls, bool includeInactive) const;
    template <typename T> T* GetComponentInParent() const;
    Component* GetComponentInParent(const ClassInfo& cls) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "/Root/Child/Leaf" within its scene.
    std::string Path() const;

private:
    friend class SceneAccess;
    friend class Component;
    SceneObject() = default;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;  // always components_[0]
    size_t sceneSlot_ = 0;            // index in the scene's object list
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace nw

#include "nw/Component.h"
