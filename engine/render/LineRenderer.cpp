/*
 * Stores a line's points and binds its look. The position count sets the size of the storage, and
 * the other setters never grow it, so set the count before filling in positions.
 */
#include "nw/LineRenderer.h"

#include <algorithm>

namespace nw {

void LineRenderer::Bind(ClassBuilder<LineRenderer>& b) {
    b.Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
        .Property("positions", &LineRenderer::positions);
}
NW_REGISTER(LineRenderer)

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

// An index out of range is ignored; GetPosition answers one with a default vector.
void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

// Copies only as many points as fit: five given to a count of three sets three, while two leave
// the third unchanged.
void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    const size_t n = std::min(positions.size(), positions_.size());
    std::copy_n(positions.begin(), n, positions_.begin());
}

}  // namespace nw
