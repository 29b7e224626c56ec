/*
 * Generates the built-in shapes as indexed triangles with normals and texture coordinates.
 * BuildPrimitive picks the shape and drives a Builder, which appends to one mesh: flat shapes come
 * from Face, round ones from a profile that Revolve sweeps about the y axis, with Cap closing the
 * cylinder. Vertices must be added before the triangles that use them, because Tri reads their
 * positions and normals back to settle the winding. Helpers can therefore pass corners in either
 * direction.
 */
#include "engine/gfx/Meshes.h"

#include <cmath>

namespace nw::gfx {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData mesh;

    // Returns the index of the new vertex. Indices are 16 bits wide, so one mesh can address at
    // most 65536 vertices.
    uint16_t Add(Vector3 p, Vector3 n, float u, float v) {
        mesh.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    // Orders the corners so the face is front-facing from the side its normals point to. In a
    // left-handed frame that is the order whose cross product points away from the normal.
    void Tri(uint16_t a, uint16_t b, uint16_t c) {
        auto pos = [&](uint16_t i) {
            const Vertex& v = mesh.vertices[i];
            return Vector3{v.px, v.py, v.pz};
        };
        auto nor = [&](uint16_t i) {
            const Vertex& v = mesh.vertices[i];
            return Vector3{v.nx, v.ny, v.nz};
        };
        Vector3 cross = Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a));
        // The tolerance matters because the cosine at a pole can round to a tiny radius instead of
        // exactly 0.
        if (cross.SqrMagnitude() < 1e-14f) return;  // degenerate (a pole): nothing to draw
        // For corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) at z = 0 the cross product points to
        // +z. With normal -z the order stays; with normal +z, b and c are swapped.
        if (Vector3::Dot(cross, nor(a) + nor(b) + nor(c)) > 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Corners go around the outline, since the split runs along the diagonal from a to c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat face: centre, the two half-edge vectors, its normal.
    void Face(Vector3 centre, Vector3 du, Vector3 dv, Vector3 n) {
        uint16_t a = Add(centre - du - dv, n, 0, 0), b = Add(centre + du - dv, n, 1, 0);
        uint16_t c = Add(centre + du + dv, n, 1, 1), d = Add(centre - du + dv, n, 0, 1);
        Quad(a, b, c, d);
    }
    // A ring-and-segment surface of revolution about y from profile points (radius, y, normal).
    struct ProfilePoint {
        float radius, y;
        Vector2 normal;  // (outward, up)
        float v;
    };
    // Neighbouring profile points are joined by a band, so they must run in order along the
    // outline. Each ring has segments + 1 vertices: the last repeats the first position but
    // carries u = 1 instead of 0, which keeps the texture from running backwards across the seam.
    void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
        const uint16_t first = static_cast<uint16_t>(mesh.vertices.size());
        for (const ProfilePoint& p : profile)
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * kPi * s / segments;
                Vector3 dir{std::sin(a), 0, std::cos(a)};
                Add({dir.x * p.radius, p.y, dir.z * p.radius},
                    Vector3{dir.x * p.normal.x, p.normal.y, dir.z * p.normal.x}, static_cast<float>(s) / segments, p.v);
            }
        const int row = segments + 1;
        // Written as r + 1 < size because size() - 1 would wrap around on an empty profile.
        for (size_t r = 0; r + 1 < profile.size(); ++r)
            for (int s = 0; s < segments; ++s) {
                auto at = [&](size_t rr, int ss) { return static_cast<uint16_t>(first + rr * row + ss); };
                Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
            }
    }
    // The disc has its own rim vertices, as its flat normal differs from the side's normal at the
    // same positions.
    void Cap(float y, float radius, float normalY, int segments) {
        Vector3 n{0, normalY, 0};
        uint16_t centre = Add({0, y, 0}, n, 0.5f, 0.5f);
        uint16_t firstRim = static_cast<uint16_t>(mesh.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Add({std::sin(a) * radius, y, std::cos(a) * radius}, n, 0.5f + 0.5f * std::sin(a),
                0.5f + 0.5f * std::cos(a));
        }
        for (int s = 0; s < segments; ++s)
            Tri(centre, static_cast<uint16_t>(firstRim + s), static_cast<uint16_t>(firstRim + s + 1));
    }
    // Half a sphere's profile from the equator to a pole, at height offset yCentre.
    void Hemisphere(std::vector<ProfilePoint>& out, float yCentre, float sign, int rings, float v0, float v1,
                    bool equatorFirst) {
        for (int i = 0; i <= rings; ++i) {
            // Reversed, the points run from pole to equator, so a lower half can lead straight
            // into an upper one. The v coordinate follows t, so v0 stays at the equator either
            // way.
            int k = equatorFirst ? i : rings - i;
            float t = static_cast<float>(k) / rings;  // 0 equator, 1 pole
            float a = t * kPi / 2;
            float c = std::cos(a), s = std::sin(a);
            out.push_back({0.5f * c, yCentre + sign * 0.5f * s, {c, sign * s}, v0 + (v1 - v0) * t});
        }
    }
};

}  // namespace

MeshData BuildPrimitive(PrimitiveType type) {
    Builder b;
    const int segments = 24;
    switch (type) {
        case PrimitiveType::Box: {
            const Vector3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
            // Faces do not share vertices, because each needs its own normal at the corners: 24
            // vertices and 36 indices in all.
            b.Face(X, Z, Y, {1, 0, 0});
            b.Face(-X, Z, Y, {-1, 0, 0});
            b.Face(Y, X, Z, {0, 1, 0});
            b.Face(-Y, X, Z, {0, -1, 0});
            b.Face(Z, X, Y, {0, 0, 1});
            b.Face(-Z, X, Y, {0, 0, -1});
            break;
        }
        case PrimitiveType::Plane:
            b.Face({}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            break;
        case PrimitiveType::Quad:
            // Faces -z, towards a camera that looks along +z.
            b.Face({}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Cylinder:
            // Two profile points with purely outward normals form the side, of radius 0.5 and
            // height 1.
            b.Revolve({{0.5f, -0.5f, {1, 0}, 0}, {0.5f, 0.5f, {1, 0}, 1}}, segments);
            b.Cap(0.5f, 0.5f, 1, segments);
            b.Cap(-0.5f, 0.5f, -1, segments);
            break;
        case PrimitiveType::Sphere: {
            std::vector<Builder::ProfilePoint> profile;
            b.Hemisphere(profile, 0, -1, 8, 0.5f, 0, false);
            // Keeping both copies would add a ring of vertices and a band of zero height.
            profile.pop_back();  // the equator is the first point of the upper half
            b.Hemisphere(profile, 0, 1, 8, 0.5f, 1, true);
            b.Revolve(profile, segments);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<Builder::ProfilePoint> profile;
            // Both equators are kept here: they lie at y = -0.5 and 0.5, and the band Revolve puts
            // between them is the straight side, with v from 0.25 to 0.75. The full height is 2.
            b.Hemisphere(profile, -0.5f, -1, 6, 0.25f, 0, false);
            b.Hemisphere(profile, 0.5f, 1, 6, 0.75f, 1, true);
            b.Revolve(profile, segments);
            break;
        }
    }
    // The move is explicit because a member of a local object is not moved implicitly on return.
    return std::move(b.mesh);
}

}  // namespace nw::gfx
