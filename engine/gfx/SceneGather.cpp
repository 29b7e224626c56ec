// What a frame draws: the active meshes with their world boxes, and the lights nearest the eye.
#include "engine/gfx/RendererImpl.h"
#include "engine/gfx/ViewMath.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace nw::gfx {

// Rebuilds `items` from nothing, so a renderer disabled since the last call drops out of the list.
void Renderer::Impl::Gather() {
    items.clear();
    for (MeshRenderer* r : Objects::FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const Transform& t = r->transform();
        Vector3 s = t.lossyScale();
        Vector3 total{s.x * r->size.x, s.y * r->size.y, s.z * r->size.z};
        // Applied from right to left: with size 2, centre 1, scale 3 and no turn or offset, a
        // vertex at 0.5 goes to 1, then 2, then 6.
        Mat4 model = Mat4::TRS(t.position(), t.rotation(), s) * Mat4::Translate(r->center) * Mat4::Scale(r->size);
        DrawItem item{r, model, NormalMatrix(t.rotation(), total), r->size, {}, {}};
        WorldBounds(model, r->mesh, &item.boundsMin, &item.boundsMax);
        items.push_back(item);
    }
}

LightData Renderer::Impl::Lights(Vector3 eye, int maxLights, bool shadowsWanted) {
    struct Candidate {
        const Light* light;
        float weight;
    };
    std::vector<Candidate> all;
    for (Light* l : Objects::FindObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0 || l->range <= 0) continue;
        float d = Vector3::Distance(l->transform().position(), eye);
        // Lights far past their range cannot reach what the fog leaves visible.
        if (d > l->range + 40) continue;
        // Intensity 2 and range 10 at distance 3 weigh 2 * 10 / (1 + 9) = 2. The 1 keeps a light
        // right at the eye from dividing by zero.
        all.push_back({l, l->intensity * l->range / (1 + d * d)});
    }
    // Lights of equal weight keep the order they were found in.
    std::stable_sort(all.begin(), all.end(),
                     [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    LightData out;
    for (const Candidate& c : all) {
        // This is the only cap on the writes below, so maxLights must not exceed what LightData's
        // arrays hold.
        if (out.count >= maxLights) break;
        const Light& l = *c.light;
        int i = out.count++;
        Vector3 p = l.transform().position(), f = l.transform().forward();
        out.pos[i * 4 + 0] = p.x, out.pos[i * 4 + 1] = p.y, out.pos[i * 4 + 2] = p.z, out.pos[i * 4 + 3] = l.range;
        out.color[i * 4 + 0] = l.color.r * l.intensity, out.color[i * 4 + 1] = l.color.g * l.intensity;
        out.color[i * 4 + 2] = l.color.b * l.intensity,
                          out.color[i * 4 + 3] = l.type == LightType::Spot ? 1.0f : 0.0f;
        out.dir[i * 4 + 0] = f.x, out.dir[i * 4 + 1] = f.y, out.dir[i * 4 + 2] = f.z;
        // The clamp keeps the half angle below 90 degrees and the cosine above zero: a 60 degree
        // cone stores cos 30, about 0.866.
        out.dir[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
        // The list is sorted, so the first match is the heaviest shadow-casting spot light.
        if (shadowsWanted && out.shadowIndex < 0 && l.shadows && l.type == LightType::Spot) {
            out.shadowIndex = i;
            out.shadowLight = &l;
        }
    }
    return out;
}

}  // namespace nw::gfx
