// A frame's triangles in world space, for a benchmark's anchor to draw the same.
#include "engine/gfx/RendererImpl.h"
#include "engine/gfx/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace nw::gfx {
namespace {

// Two-sided meshes come twice, the second time wound the other way, so that the anchor can cull
// back faces as the renderer does for the rest. Texture coordinates as the scene's vertex shader
// makes them.
void AppendTriangles(const DrawItem& it, bool surface, std::vector<float>& out) {
    // The vertices go out unindexed, so a corner shared by several triangles is written again for
    // each of them. A surface vertex takes eight floats (position, normal, texture coordinates), a
    // shadow caster's only the three of its position.
    const MeshRenderer& r = *it.renderer;
    const MeshData mesh = BuildPrimitive(r.mesh);
    // Rotation alone, without scale or translation, so a unit normal stays of unit length.
    const Mat4 normal = Mat4::Rotate(r.transform().rotation());
    std::vector<uint16_t> indices = mesh.indices;
    // Swapping the last two corners reverses the winding: (0, 1, 2) comes again as (0, 2, 1). The
    // loop reads mesh.indices and grows the copy, so its bound stays fixed.
    if (surface && TwoSided(r.mesh))
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            indices.insert(indices.end(), {mesh.indices[t], mesh.indices[t + 2], mesh.indices[t + 1]});
    const bool mapped = r.mesh == PrimitiveType::Box || r.mesh == PrimitiveType::Plane;
    const Material& m = r.material;
    for (uint16_t i : indices) {
        const Vertex& v = mesh.vertices[i];
        const Vector3 p = it.model.MultiplyPoint({v.px, v.py, v.pz});
        out.insert(out.end(), {p.x, p.y, p.z});
        if (!surface) continue;
        const Vector3 n = normal.MultiplyPoint({v.nx, v.ny, v.nz});
        float u = v.u, w = v.v;
        if (mapped) {
            // Coordinates in scaled object units keep the texture's density when the object is
            // stretched: a vertex at px 0.5 on a box 4 wide gets 2, not 0.5.
            const Vector3 s{v.px * it.size.x, v.py * it.size.y, v.pz * it.size.z};
            // The normal's main axis tells which face this is; the other two axes give u and w.
            if (std::fabs(v.nx) > 0.5f) u = s.z, w = s.y;
            else if (std::fabs(v.ny) > 0.5f) u = s.x, w = s.z;
            else u = s.x, w = s.y;
        }
        out.insert(out.end(), {n.x, n.y, n.z, u * m.textureScale.x + m.textureOffset.x,
                               w * m.textureScale.y + m.textureOffset.y});
    }
}

}  // namespace

void Renderer::Impl::CaptureView(const Mat4& viewProj, const LightData& lights) {
    std::copy(viewProj.data(), viewProj.data() + 16, capture->viewProj.begin());
    // Four floats per light, and just the lights in use: a count of 3 copies 12.
    capture->lightPos.assign(lights.pos.begin(), lights.pos.begin() + 4 * lights.count);
    capture->lightColor.assign(lights.color.begin(), lights.color.begin() + 4 * lights.count);
}

void Renderer::Impl::CaptureSurface(const DrawItem& it, int lights, bool shadowed, bool textured) {
    // Counted in vertices, not floats, so kCapturedFloats must equal what AppendTriangles writes
    // for a surface vertex.
    const int first = static_cast<int>(capture->scene.size() / kCapturedFloats);
    AppendTriangles(it, true, capture->scene);
    const int count = static_cast<int>(capture->scene.size() / kCapturedFloats) - first;
    std::vector<DrawnRun>& runs = capture->runs;
    // A run grows only when the draw state matches and the vertices follow on directly: {0, 36}
    // followed by 36 more from vertex 36 becomes {0, 72}. Draw order is kept, as only the last run
    // is considered.
    if (!runs.empty() && runs.back().lights == lights && runs.back().shadowed == shadowed &&
        runs.back().textured == textured && runs.back().firstVertex + runs.back().vertexCount == first)
        runs.back().vertexCount += count;
    else
        runs.push_back({first, count, lights, shadowed, textured});
}

void Renderer::Impl::CaptureShadowCasters(const Mat4& lightViewProj) {
    std::copy(lightViewProj.data(), lightViewProj.data() + 16, capture->shadowViewProj.begin());
    for (const DrawItem& it : items)
        if (it.renderer->castShadows) AppendTriangles(it, false, capture->shadowCasters);
}

}  // namespace nw::gfx
