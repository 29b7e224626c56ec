#pragma once
// The one seedable random generator of a run (--seed makes runs repeatable).
#include "nw/Vector.h"

#include <cstdint>

namespace nw::Random {

void InitState(uint64_t seed);
// [min, max) for integers; min when max <= min.
int Range(int minInclusive, int maxExclusive);
// [min, max], both ends included.
float Range(float minInclusive, float maxInclusive);
// [0, 1], both ends included.
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();

}  // namespace nw::Random
