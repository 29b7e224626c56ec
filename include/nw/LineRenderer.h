#pragma once
// A polyline drawn in the world through an ordered list of points. A point count of 0 draws
// nothing. Headless runs keep the points and draw nothing.
#include "nw/Color.h"
#include "nw/Component.h"
#include "nw/Vector.h"

#include <vector>

namespace nw {

class LineRenderer : public Component {
    NW_COMPONENT(LineRenderer, Component)
public:
    static void Bind(ClassBuilder<LineRenderer>& b);

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops the points past the count; below 0 counts as 0.
    void SetPositionCount(int count);
    // Points outside 0 .. positionCount - 1 are ignored (reads give the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Sets as many points as the list holds, up to positionCount.
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace nw
