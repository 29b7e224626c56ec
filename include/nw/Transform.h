#pragma once
// Position, rotation and scale, local to the parent, with the parent and children of the object.
// World values are computed from the chain of parents when asked.
#include "nw/Component.h"
#include "nw/Quaternion.h"
#include "nw/Vector.h"

#include <vector>

namespace nw {

class Transform : public Component {
    NW_COMPONENT(Transform, Component)
public:
    static void Bind(ClassBuilder<Transform>& b);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        PoseChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        PoseChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        PoseChanged();
    }
    // Euler angles in degrees, applied z, then x, then y.
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    Transform* parent() const { return parent_; }
    // Keeps the world position and rotation unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* root() const;
    // A child (or deeper, with "a/b") by name; inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // Engine bookkeeping. A transform that has held a collider in a physics world is watched:
    // when it or one above it changes, onPoseChanged hears of it, so the world recomputes only
    // the shapes that moved.
    bool physicsWatched = false;
    static inline void (*onPoseChanged)(Transform& watched) = nullptr;

private:
    friend class SceneAccess;
    // Tells onPoseChanged about every watched transform from here down.
    void PoseChanged() {
        if (onPoseChanged) NotifyPoseChanged();
    }
    void NotifyPoseChanged();
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace nw
