#pragma once
// The path line to the objective: every frame a path on the navigation mesh from the ground
// below a start marker to the destination, drawn as two polylines with their own offsets.
#include "nw/Component.h"
#include "nw/LineRenderer.h"
#include "nw/Navigation.h"
#include "nw/Transform.h"

#include <vector>

class mapPathCreator : public nw::Component {
    NW_COMPONENT(mapPathCreator, nw::Component)
public:
    static void Bind(nw::ClassBuilder<mapPathCreator>& b);

    // The first live path creator; a second one removes its own object.
    static inline nw::Ref<mapPathCreator> Instance;

    float wanderRadius = 15;
    nw::Ref<nw::LineRenderer> lineRenderer;
    nw::Ref<nw::LineRenderer> onRoadLineRenderer;
    nw::Vector3 lineOffset{};
    nw::Vector3 RoadlineOffset{};
    nw::Ref<nw::Transform> targetSphere;
    nw::Ref<nw::Transform> endTransform;  // empty: no path is shown
    float rayCastDistance = 0;
    int _LayerMask = 0;

    // Clears the destination: both lines are empty from the next frame on.
    void HideLine();
    // Sets the destination from the level's event lists, so the line follows each objective in turn.
    void SetDestination(nw::Ref<nw::Transform> target);

    void Awake() override;
    void Update() override;

    const std::vector<nw::Vector3>& WayPoints() const { return wayPoint; }
    nw::Vector3 StartPoint() const { return StartTransform; }

private:
    // origin + range x a random point in the unit sphere, snapped onto the mesh within range;
    // all coordinates +infinity when no mesh point is that close.
    nw::Vector3 RandomNavSphere(nw::Vector3 origin, float range, int layermask);
    void RedrawLines();

    std::vector<nw::Vector3> wayPoint;
    nw::NavMeshPath Drawpath;  // made once, refilled by every query
    nw::Vector3 StartTransform{};
};
