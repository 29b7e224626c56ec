#pragma once
// A path line on request: the path between two points, drawn at two fixed heights (a mini-map
// line and a path line).
#include "nw/Component.h"
#include "nw/LineRenderer.h"
#include "nw/Navigation.h"

#include <vector>

class MapNavigation : public nw::Component {
    NW_COMPONENT(MapNavigation, nw::Component)
public:
    static void Bind(nw::ClassBuilder<MapNavigation>& b);

    nw::Ref<nw::LineRenderer> lineRenderer;
    nw::Ref<nw::LineRenderer> PathLineRenderer;
    float MiniMapOffset = -115;
    float PathDrawOffset = 0;

    // Draws the path between two world positions; an unreachable one leaves the lines as they were.
    void DoUpdate(nw::Vector3 from, nw::Vector3 to);
    void HideLine();

private:
    std::vector<nw::Vector3> wayPoint;
    std::vector<nw::Vector3> wayPointPath;
    nw::NavMeshPath path_;
};
