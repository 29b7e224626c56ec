#pragma once
// Distances shown to the player: whole metres, a half going to the even neighbour (2.5 shows 2,
// 3.5 shows 4), written in decimal digits.
#include "nw/Mathf.h"

#include <string>

namespace guidance {

inline int RoundedDistance(float distance) { return nw::Mathf::RoundToInt(distance); }

inline std::string RoundedDistanceText(float distance) { return std::to_string(RoundedDistance(distance)); }

}  // namespace guidance
