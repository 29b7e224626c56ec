#include "engine/nav/NavigationService.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace nw {

void NavMeshBox::Bind(ClassBuilder<NavMeshBox>& b) {
    b.Field("center", &NavMeshBox::center).Field("size", &NavMeshBox::size).Field("area", &NavMeshBox::area);
}
NW_REGISTER(NavMeshBox)

void NavMeshSurface::Bind(ClassBuilder<NavMeshSurface>& b) {
    b.Field("vertices", &NavMeshSurface::vertices)
        .Field("triangles", &NavMeshSurface::triangles)
        .Field("boxes", &NavMeshSurface::boxes)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight);
}
NW_REGISTER(NavMeshSurface)

NavMeshSurface::~NavMeshSurface() {
    if (auto* s = nav::NavigationService::Current()) s->RemoveSurface(this);
}

void NavMeshSurface::OnEnable() {
    if (auto* s = nav::NavigationService::Current()) s->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    if (auto* s = nav::NavigationService::Current()) s->RemoveSurface(this);
}

NavGeometry NavMeshSurface::WorldGeometry() const {
    NavGeometry g;
    const Transform& t = transform();
    for (Vector3 v : vertices) g.vertices.push_back(t.TransformPoint(v));
    g.indices = triangles;
    g.areas.assign(triangles.size() / 3, WalkableArea);
    for (const NavMeshBox& box : boxes) {
        const Vector3 lo = box.center - box.size * 0.5f, hi = box.center + box.size * 0.5f;
        const int base = static_cast<int>(g.vertices.size());
        // Top corners then bottom corners, each ring in the floor's winding.
        const Vector3 local[8] = {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
                                  {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}};
        for (Vector3 v : local) g.vertices.push_back(t.TransformPoint(v));
        // An area out of range is passed on as it is so the build names it.
        const auto area = static_cast<std::uint8_t>(box.area < 0 || box.area > 255 ? 255 : box.area);
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        g.areas.insert(g.areas.end(), {area, area});
        // Sides stand in the way; they are never walked on.
        for (int i = 0; i < 4; ++i) {
            const int a = base + i, b = base + (i + 1) % 4, c = base + 4 + (i + 1) % 4, d = base + 4 + i;
            g.indices.insert(g.indices.end(), {a, d, c, a, c, b});
            g.areas.insert(g.areas.end(), {NotWalkableArea, NotWalkableArea});
        }
    }
    return g;
}

NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    return s;
}

}  // namespace nw
