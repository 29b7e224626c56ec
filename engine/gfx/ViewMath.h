#pragma once
// The geometry the renderer's passes share: a mesh's world box, what the view sees of it, the
// camera's projection.
#include "engine/gfx/Mat4.h"
#include "nw/MeshRenderer.h"
#include "nw/Rendering.h"
#include "nw/Transform.h"

#include <array>

namespace nw::gfx {

// The world box around a unit mesh placed by `model` (capsules reach 1 along y, the rest 0.5).
inline void WorldBounds(const Mat4& model, PrimitiveType mesh, Vector3* lo, Vector3* hi) {
    const float hy = mesh == PrimitiveType::Capsule ? 1.0f : 0.5f;
    *lo = {1e30f, 1e30f, 1e30f}, *hi = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c = model.MultiplyPoint({i & 1 ? 0.5f : -0.5f, i & 2 ? hy : -hy, i & 4 ? 0.5f : -0.5f});
        *lo = Vector3::Min(*lo, c), *hi = Vector3::Max(*hi, c);
    }
}

inline float DistanceToBox(Vector3 p, Vector3 lo, Vector3 hi) {
    Vector3 q = Vector3::Max(lo, Vector3::Min(p, hi));
    return Vector3::Distance(p, q);
}

// Whether a world box lies wholly outside one side of the view (so nothing of it is seen).
inline bool OutsideView(const Mat4& viewProj, Vector3 lo, Vector3 hi) {
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        Vector3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        float x = viewProj.at(0, 0) * c.x + viewProj.at(0, 1) * c.y + viewProj.at(0, 2) * c.z + viewProj.at(0, 3);
        float y = viewProj.at(1, 0) * c.x + viewProj.at(1, 1) * c.y + viewProj.at(1, 2) * c.z + viewProj.at(1, 3);
        float z = viewProj.at(2, 0) * c.x + viewProj.at(2, 1) * c.y + viewProj.at(2, 2) * c.z + viewProj.at(2, 3);
        float w = viewProj.at(3, 0) * c.x + viewProj.at(3, 1) * c.y + viewProj.at(3, 2) * c.z + viewProj.at(3, 3);
        outside[0] += x<-w, outside[1] += x> w, outside[2] += y<-w, outside[3] += y> w,
            outside[4] += z<-w, outside[5] += z> w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

inline std::array<float, 9> NormalMatrix(Quaternion r, Vector3 s) {
    // Rotation times the inverse scale: normals stay perpendicular under uneven stretching.
    Mat4 m = Mat4::Rotate(r) * Mat4::Scale({s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0});
    return {m.at(0, 0), m.at(1, 0), m.at(2, 0), m.at(0, 1), m.at(1, 1), m.at(2, 1), m.at(0, 2), m.at(1, 2), m.at(2, 2)};
}

inline Mat4 ViewProjection(const Camera& cam, float aspect) {
    const Transform& t = cam.transform();
    Mat4 proj = cam.orthographic ? Mat4::Orthographic(cam.orthographicSize * aspect, cam.orthographicSize,
                                                      cam.nearClipPlane, cam.farClipPlane)
                                 : Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
    return proj * Mat4::View(t.position(), t.rotation());
}

inline bool TwoSided(PrimitiveType mesh) { return mesh == PrimitiveType::Plane || mesh == PrimitiveType::Quad; }

}  // namespace nw::gfx
