/*
 * Connects the surface and obstacle components to the navigation service and binds their fields
 * for the class registry. Enabling a component hands its pointer to the service, and disabling or
 * destroying it takes the pointer back. The service calls WorldGeometry, BuildSettings and
 * WorldVolume when it gathers a build, so their values are read then and not when they are set.
 * The obstacle setters instead report a change at once, so the current mesh can be switched
 * without a rebuild.
 */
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
    // The service keeps raw pointers, so a dying surface must leave its list. After OnDisable this
    // second call finds nothing and does not mark the mesh dirty.
    if (auto* s = nav::NavigationService::Current()) s->RemoveSurface(this);
}

void NavMeshSurface::OnEnable() {
    if (auto* s = nav::NavigationService::Current()) s->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    if (auto* s = nav::NavigationService::Current()) s->RemoveSurface(this);
}

// Points go through the transform as it is at the call; moving the object later changes nothing
// until another build gathers them.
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

void NavMeshObstacle::Bind(ClassBuilder<NavMeshObstacle>& b) {
    // Blocking and area are bound through their setters so that a bound write also reaches
    // ObstacleChanged; center and size are plain fields, read when WorldVolume runs.
    b.Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Property("blocking", &NavMeshObstacle::blocking, &NavMeshObstacle::SetBlocking)
        .Property("area", &NavMeshObstacle::area, &NavMeshObstacle::SetArea)
        .Method("SetBlocking", &NavMeshObstacle::SetBlocking)
        .Method("SetArea", &NavMeshObstacle::SetArea);
}
NW_REGISTER(NavMeshObstacle)

NavMeshObstacle::~NavMeshObstacle() {
    if (auto* s = nav::NavigationService::Current()) s->RemoveObstacle(this);
}

void NavMeshObstacle::OnEnable() {
    if (auto* s = nav::NavigationService::Current()) s->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (auto* s = nav::NavigationService::Current()) s->RemoveObstacle(this);
}

void NavMeshObstacle::SetBlocking(bool blocking) {
    // Setting the same value again returns before the service touches the mesh.
    if (blocking_ == blocking) return;
    blocking_ = blocking;
    if (auto* s = nav::NavigationService::Current()) s->ObstacleChanged(this);
}

void NavMeshObstacle::SetArea(int area) {
    if (area_ == area) return;
    area_ = area;
    if (auto* s = nav::NavigationService::Current()) s->ObstacleChanged(this);
}

NavObstacleVolume NavMeshObstacle::WorldVolume() const {
    const Transform& t = transform();
    return nav::ObstacleVolume(center, size, [&t](Vector3 v) { return t.TransformPoint(v); });
}

}  // namespace nw
