// A frame's triangles in world space, for a benchmark's anchor to draw the same.
#include "engine/gfx/RendererImpl.h"
#include "engine/gfx/ViewMath.h"

#include <algorithm>

namespace nw::gfx {
namespace {

// Two-sided meshes come twice, the second time wound the other way, so that the anchor can cull
// back faces as the renderer does for the rest.
void AppendTriangles(const DrawItem& it, bool normals, std::vector<float>& out) {
    const MeshData mesh = BuildPrimitive(it.renderer->mesh);
    const Mat4 normal = Mat4::Rotate(it.renderer->transform().rotation());
    std::vector<uint16_t> indices = mesh.indices;
    if (normals && TwoSided(it.renderer->mesh))
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            indices.insert(indices.end(), {mesh.indices[t], mesh.indices[t + 2], mesh.indices[t + 1]});
    for (uint16_t i : indices) {
        const Vertex& v = mesh.vertices[i];
        const Vector3 p = it.model.MultiplyPoint({v.px, v.py, v.pz});
        out.insert(out.end(), {p.x, p.y, p.z});
        if (normals) {
            const Vector3 n = normal.MultiplyPoint({v.nx, v.ny, v.nz});
            out.insert(out.end(), {n.x, n.y, n.z});
        }
    }
}

}  // namespace

void Renderer::Impl::CaptureSurfaces(const Mat4& viewProj, const std::vector<const DrawItem*>& drawn) {
    std::copy(viewProj.data(), viewProj.data() + 16, capture->viewProj.begin());
    for (const DrawItem* it : drawn) AppendTriangles(*it, true, capture->scene);
}

void Renderer::Impl::CaptureShadowCasters(const Mat4& lightViewProj) {
    std::copy(lightViewProj.data(), lightViewProj.data() + 16, capture->shadowViewProj.begin());
    for (const DrawItem& it : items)
        if (it.renderer->castShadows) AppendTriangles(it, false, capture->shadowCasters);
}

}  // namespace nw::gfx
