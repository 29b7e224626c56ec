#pragma once
// How the game's area indices and masks map onto Recast area ids and Detour polygon flags.
#include "nw/Navigation.h"

#include <cstdint>

namespace nw::nav {

// Recast keeps id 0 for "not walkable", so walkable area a is rasterised as a + 1.
constexpr unsigned char kRecastNullArea = 0;

constexpr unsigned char RecastAreaFor(std::uint8_t area) {
    return area == NotWalkableArea ? kRecastNullArea : static_cast<unsigned char>(area + 1);
}

constexpr std::uint8_t AreaForRecast(unsigned char recastArea) {
    return static_cast<std::uint8_t>(recastArea - 1);
}

// A polygon carries its area's mask bit as its Detour flags, so a query filter includes exactly the
// mask's bits. Detour flags are 16 bits wide, hence NavAreaCount.
constexpr unsigned short PolyFlagsForArea(std::uint8_t area) {
    return static_cast<unsigned short>(1u << area);
}

constexpr unsigned short IncludeFlagsForMask(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu);
}

static_assert(NavAreaCount == 16, "Detour polygon flags hold 16 areas");

}  // namespace nw::nav
