#pragma once
// A half-line: an origin and a unit direction, as cameras and physics queries use it.
#include "nw/Vector.h"

namespace nw {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised, so GetPoint(d) is d units from the origin.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace nw
