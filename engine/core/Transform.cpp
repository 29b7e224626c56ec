/*
 * Stores each transform's pose relative to its parent and works out world values by walking the
 * parent_ links on every call. World setters convert into the parent's space and keep only local
 * values, so moving a parent carries its subtree along. An object with a parent is listed in that
 * parent's children_, one without in its scene's root list, and reparenting or reordering must
 * keep links and lists in step.
 */
#include "nw/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneAccess.h"

#include <algorithm>

namespace nw {

void Transform::Bind(ClassBuilder<Transform>& b) {
    b.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Property("childCount", &Transform::childCount);
}
NW_REGISTER(Transform)

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies axis by axis and ignores rotation: (1, 2, 1) under a parent of (2, 1, 1) gives
    // (2, 2, 1) even if the child is turned.
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Ancestors multiply from the left, so the innermost rotation applies first.
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    // Cancels the parent's world rotation, so that rotation() multiplies back to the requested
    // one.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
    PoseChanged();
}

// The whole subtree moves with this transform; most of it is usually unwatched. The listener
// only takes notes, so the children cannot change under the walk.
void Transform::NotifyPoseChanged() {
    // An unwatched transform still passes the call down, since a descendant may be watched.
    if (physicsWatched) onPoseChanged(*this);
    for (Transform* child : children_) child->NotifyPoseChanged();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(p, t->localScale_);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost ancestor first, the reverse of TransformPoint.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    PoseChanged();
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or a descendant would close a loop, and the walks up parent_ would never
    // end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Both derive from parent_, so they must be read before the links change.
    Vector3 pos = position();
    Quaternion rot = rotation();
    SceneObject& self = *sceneObject();
    // Detach from the old place.
    if (parent_) std::erase(parent_->children_, this);
    else if (self.scene()) std::erase(SceneAccess::roots(*self.scene()), &self);
    parent_ = nullptr;
    if (parent) {
        if (parent->sceneObject()->scene() != self.scene()) {
            // The object stands as a root while it changes scene, then leaves the root list again,
            // because its new parent will list it.
            SceneAccess::roots(*self.scene()).push_back(&self);
            SceneAccess::MoveToScene(self, *parent->sceneObject()->scene());
            std::erase(SceneAccess::roots(*self.scene()), &self);
        }
        parent_ = parent;
        parent->children_.push_back(this);
    } else if (self.scene()) {
        SceneAccess::roots(*self.scene()).push_back(&self);
    }
    // Only position and rotation are kept: with a local scale of 1, moving from no parent to one
    // scaled by 2 doubles the size.
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    } else {
        PoseChanged();
    }
    SceneAccess::RefreshActivation(self);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = sceneObject()->scene()) {
        auto& roots = SceneAccess::roots(*s);
        auto it = std::find(roots.begin(), roots.end(), sceneObject());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal, so the index counts the remaining siblings: moving A to 2 in
        // [A, B, C] gives [B, C, A], as does 9.
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_) move(parent_->children_, this);
    else if (Scene* s = sceneObject()->scene()) move(SceneAccess::roots(*s), sceneObject());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// Each path part takes the first live direct child of that name, without backtracking: "A/B" fails
// if the first A lacks a B, even when a second A has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->sceneObject()->IsDestroyed() && c->sceneObject()->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // The walk is still at this only when the path was empty, which counts as not found.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace nw
