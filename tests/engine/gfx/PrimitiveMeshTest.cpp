// The primitive meshes: closed where they should be, the documented sizes, faces outward.
#include "engine/gfx/Meshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds each primitive in the table and checks the mesh data itself, with no renderer involved.
// The vertices are folded into a bounding box and their normals checked for unit length. The
// indices are then walked three at a time, to check the winding and that closed shapes face away
// from the origin they are centred on.
TEST(PrimitiveMeshTest, ShapesHaveTheirSizesAndFaceOutward) {
    struct Case {
        nw::PrimitiveType type;
        nw::Vector3 min, max;
    } cases[] = {
        {nw::PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {nw::PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {nw::PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {nw::PrimitiveType::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {nw::PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {nw::PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        nw::gfx::MeshData m = nw::gfx::BuildPrimitive(c.type);
        SCOPED_TRACE(std::string(nw::EnumNames<nw::PrimitiveType>::names[static_cast<size_t>(c.type)]));
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The box starts inside out, so the first vertex sets both corners; with no vertices it
        // would stay so and fail the bounds check.
        nw::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const nw::gfx::Vertex& v : m.vertices) {
            lo = nw::Vector3::Min(lo, {v.px, v.py, v.pz});
            hi = nw::Vector3::Max(hi, {v.px, v.py, v.pz});
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 1e-4f);
        }
        EXPECT_TRUE(nw::Vector3::Distance(lo, c.min) < 1e-3f && nw::Vector3::Distance(hi, c.max) < 1e-3f)
            << "bounds (" << lo.x << ", " << lo.y << ", " << lo.z << ") to (" << hi.x << ", " << hi.y << ", " << hi.z
            << ")";
        // Every triangle winds as the renderer culls (counter-clockwise on screen from the side
        // its normal points to), and on closed shapes that side is the outside.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const nw::gfx::Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                                  &d = m.vertices[m.indices[i + 2]];
            nw::Vector3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pd{d.px, d.py, d.pz};
            nw::Vector3 n{a.nx + b.nx + d.nx, a.ny + b.ny + d.ny, a.nz + b.nz + d.nz};
            // For example, (0,0,0), (1,0,0), (0,0,1) with normals straight up give a cross product
            // of (0,-1,0) and a dot product of -3; swapping two corners gives +3 and fails.
            EXPECT_LT(nw::Vector3::Dot(nw::Vector3::Cross(pb - pa, pd - pa), n), 0) << "triangle " << i / 3;
            nw::Vector3 centre = (pa + pb + pd) / 3;
            // Plane and quad are flat through the origin, so centre and normal are perpendicular
            // there and the dot product would be 0.
            if (c.type != nw::PrimitiveType::Plane && c.type != nw::PrimitiveType::Quad) {
                EXPECT_GT(nw::Vector3::Dot(centre, n), 0) << "triangle " << i / 3 << " faces inward";
            }
        }
    }
}

}  // namespace
