#pragma once
// The primitive meshes, built on the CPU (testable without a GL context) and uploaded once.
// Triangles wind counter-clockwise as seen from outside, in the renderer's left-handed frame.
#include "nw/MeshRenderer.h"
#include "nw/Vector.h"

#include <cstdint>
#include <vector>

namespace nw::gfx {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData BuildPrimitive(PrimitiveType type);

}  // namespace nw::gfx
