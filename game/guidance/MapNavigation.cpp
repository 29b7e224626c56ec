/*
 * Queries the navigation mesh and copies the path's corners into two lists that differ only in
 * their fixed height, one for each line renderer.
 */
#include "guidance/MapNavigation.h"

#include "nw/NavAgent.h"

void MapNavigation::Bind(nw::ClassBuilder<MapNavigation>& b) {
    b.Field("lineRenderer", &MapNavigation::lineRenderer)
        .Field("PathLineRenderer", &MapNavigation::PathLineRenderer)
        .Field("MiniMapOffset", &MapNavigation::MiniMapOffset)
        .Field("PathDrawOffset", &MapNavigation::PathDrawOffset)
        .Method("DoUpdate", &MapNavigation::DoUpdate, {"from", "to"})
        .Method("HideLine", &MapNavigation::HideLine);
}
NW_REGISTER(MapNavigation)

void MapNavigation::DoUpdate(nw::Vector3 from, nw::Vector3 to) {
    // Emptied before the query, so after a failed one the lists are empty while the renderers
    // still hold their old points.
    wayPoint.clear();
    wayPointPath.clear();
    if (!nw::NavMeshQueries::CalculatePath(from, to, nw::AllAreas, path_)) return;
    for (const nw::Vector3& corner : path_.corners) {
        // The corner's own height is dropped: with the default offsets, (4, 2, 7) becomes (4,
        // -115, 7) here and (4, 0, 7) in the other list.
        wayPoint.push_back({corner.x, MiniMapOffset, corner.z});
        wayPointPath.push_back({corner.x, PathDrawOffset, corner.z});
    }
    if (lineRenderer) {
        lineRenderer->SetPositionCount(static_cast<int>(wayPoint.size()));
        lineRenderer->SetPositions(wayPoint);
    }
    if (PathLineRenderer) {
        PathLineRenderer->SetPositionCount(static_cast<int>(wayPointPath.size()));
        PathLineRenderer->SetPositions(wayPointPath);
    }
}

void MapNavigation::HideLine() {
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    if (PathLineRenderer) PathLineRenderer->SetPositionCount(0);
}
