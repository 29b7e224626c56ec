/*
 * Each Update casts a ray down from the marker, picks a random mesh point near the hit as the
 * start, queries a path to endTransform and copies its corners to two lines. The start, the path
 * and the way points persist between frames, so a frame that yields nothing new works with the
 * earlier ones. SetDestination and HideLine only change endTransform; the next Update acts on it.
 */
#include "guidance/mapPathCreator.h"

#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Random.h"

#include <limits>

void mapPathCreator::Bind(nw::ClassBuilder<mapPathCreator>& b) {
    b.Field("wanderRadius", &mapPathCreator::wanderRadius)
        .Field("lineRenderer", &mapPathCreator::lineRenderer)
        .Field("onRoadLineRenderer", &mapPathCreator::onRoadLineRenderer)
        .Field("lineOffset", &mapPathCreator::lineOffset)
        .Field("RoadlineOffset", &mapPathCreator::RoadlineOffset)
        .Field("targetSphere", &mapPathCreator::targetSphere)
        .Field("endTransform", &mapPathCreator::endTransform)
        .Field("rayCastDistance", &mapPathCreator::rayCastDistance)
        .Field("_LayerMask", &mapPathCreator::_LayerMask)
        .Property("wayPoint", &mapPathCreator::WayPoints)
        .Property("StartTransform", &mapPathCreator::StartPoint)
        .Method("HideLine", &mapPathCreator::HideLine)
        .Method("SetDestination", &mapPathCreator::SetDestination, {"target"});
}
NW_REGISTER(mapPathCreator)

void mapPathCreator::Awake() {
    if (!Instance) Instance = this;
    else if (Instance.Get() != this) nw::Objects::Destroy(sceneObject());
    Drawpath = nw::NavMeshPath{};
}

void mapPathCreator::HideLine() { endTransform = nullptr; }

void mapPathCreator::SetDestination(nw::Ref<nw::Transform> target) { endTransform = target; }

nw::Vector3 mapPathCreator::RandomNavSphere(nw::Vector3 origin, float range, int layermask) {
    // With origin (10, 0, 0), range 15 and a random (0.2, 0, -0.4) the candidate is (13, 0, -6).
    // The mesh is then searched within another 15 units, so the result can lie up to 30 from the
    // origin.
    const nw::Vector3 candidate = origin + nw::Random::insideUnitSphere() * range;
    nw::NavMeshHit hit;
    nw::NavMeshQueries::SamplePosition(candidate, hit, range, layermask);
    return hit.position;  // +infinity on a miss
}

void mapPathCreator::Update() {
    nw::Transform* marker = targetSphere.Get();
    if (!marker) return;
    nw::RaycastHit hit;
    // Only layers in _LayerMask count, and when the ray misses, the last start stays in use.
    if (nw::Physics::Raycast(marker->position(), {0, -1, 0}, hit, rayCastDistance, _LayerMask))
        StartTransform = RandomNavSphere(hit.point, wanderRadius, nw::AllAreas);

    if (nw::Transform* end = endTransform.Get()) {
        // An infinite x marks a start that found no mesh; the query is skipped and the lines keep
        // their last drawing.
        if (StartTransform.x != std::numeric_limits<float>::infinity()) {
            // Whatever the query reports, the lines follow the corners the path now holds.
            nw::NavMeshQueries::CalculatePath(StartTransform, end->position(), nw::AllAreas, Drawpath);
            RedrawLines();
        }
    } else {
        // No points means nothing is drawn, but wayPoint is not cleared, so WayPoints() still
        // returns the last path.
        if (lineRenderer) lineRenderer->SetPositionCount(0);
        if (onRoadLineRenderer) onRoadLineRenderer->SetPositionCount(0);
    }
}

void mapPathCreator::RedrawLines() {
    const std::vector<nw::Vector3>& corners = Drawpath.corners;
    if (corners.size() < 2) return;  // the lines stay on the last path that had two or more
    const int count = static_cast<int>(corners.size());
    // Holds the bare corners; the offsets are added only on drawing, so (2, 0, 5) with a
    // lineOffset of (0, 1, 0) is drawn at (2, 1, 5).
    wayPoint.assign(corners.begin(), corners.end());
    // The counts come first, so that each index set below has a slot.
    if (lineRenderer) lineRenderer->SetPositionCount(count);
    if (onRoadLineRenderer) onRoadLineRenderer->SetPositionCount(count);
    for (int i = 0; i < count; ++i) {
        if (lineRenderer) lineRenderer->SetPosition(i, wayPoint[i] + lineOffset);
        if (onRoadLineRenderer) onRoadLineRenderer->SetPosition(i, wayPoint[i] + RoadlineOffset);
    }
}
