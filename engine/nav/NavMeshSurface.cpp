#include "engine/nav/NavBuildJob.h"
#include "engine/nav/NavigationService.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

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
    const Transform& t = transform();
    return nav::SurfaceWorldGeometry(vertices, triangles, boxes, [&t](Vector3 v) { return t.TransformPoint(v); });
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
