/*
 * Projects points between world, viewport (0 to 1 across the view) and screen, and builds picking
 * rays. HalfExtent supplies the view's size to both directions, so projecting and unprojecting
 * agree. The screen functions only rescale by the Screen size and hand over to the viewport ones.
 * A point's z is its distance along the camera's own z axis, in world units, not a normalised
 * depth.
 */
#include "nw/Objects.h"
#include "nw/Rendering.h"
#include "nw/Transform.h"
#include "nw/UI.h"

#include <cmath>

namespace nw {

void Camera::Bind(ClassBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("ambientLight", &Camera::ambientLight)
        .Field("fogColor", &Camera::fogColor)
        .Field("fogDensity", &Camera::fogDensity)
        .Property("aspect", &Camera::aspect)
        .Property("targetTextureSize", &Camera::targetTextureSize);
}
NW_REGISTER(Camera)

Camera* Camera::main() {
    // Tagged cameras that are inactive or disabled are passed over; with none left the result is
    // null, which callers must expect.
    for (SceneObject* o : Objects::FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<int> Camera::targetTextureSize() const {
    // No target gives an empty list rather than zeros.
    if (!targetTexture) return {};
    return {targetTexture->width(), targetTexture->height(), targetTexture->depth()};
}

float Camera::aspect() const {
    // Cast before dividing: as integers 1920 / 1080 would give 1.
    if (targetTexture) return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

namespace {
// Half the view's extent at unit distance (perspective) or in world units (orthographic).
Vector2 HalfExtent(const Camera& cam) {
    // fieldOfView is the full vertical angle: 60 degrees gives tan(30), about 0.577. The width
    // follows from the aspect.
    float halfHeight = cam.orthographic ? cam.orthographicSize : std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * cam.aspect(), halfHeight};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    // Only position and rotation are undone, not scale, so local.z stays a world distance.
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    Vector2 half = HalfExtent(*this);
    if (orthographic) return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
    // A point in the camera's own plane has no projection; keep the sign and avoid dividing by zero.
    float depthForDivide = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
    // The true local.z is returned, not the substitute. It is negative behind the camera, where x
    // and y come out mirrored, so check z before using them.
    return {0.5f + 0.5f * local.x / (depthForDivide * half.x), 0.5f + 0.5f * local.y / (depthForDivide * half.y), local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtent(*this);
    float sx = (viewport.x * 2 - 1) * half.x, sy = (viewport.y * 2 - 1) * half.y;
    // In perspective the offset grows with distance: at half width 1, viewport x 1 and z 10 give
    // local x 10. At z 0 every point falls on the camera itself.
    Vector3 local = orthographic ? Vector3{sx, sy, viewport.z} : Vector3{sx * viewport.z, sy * viewport.z, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / Screen::width(), screen.y / Screen::height(), screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform& t = transform();
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, t.forward());
    // Perspective rays fan out from the camera's position through the near plane, so nearClipPlane
    // must be above zero to give a direction.
    return Ray(origin, origin - t.position());
}

// The given z is ignored, as the ray starts on the near plane.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay({screen.x / Screen::width(), screen.y / Screen::height(), 0});
}

}  // namespace nw
