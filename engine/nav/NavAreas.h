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

// Floor inside an obstacle volume is rasterised NavAreaCount further up, so Recast gives it regions
// (and so polygons) of its own; the mesh keeps that mark in the polygon's area.
constexpr unsigned char kObstacleMark = NavAreaCount;

constexpr unsigned char MarkedForObstacle(unsigned char recastArea) {
    return recastArea == kRecastNullArea || recastArea > NavAreaCount ? recastArea
                                                                       : static_cast<unsigned char>(recastArea + kObstacleMark);
}

// The game area of a Recast area, marked or not.
constexpr std::uint8_t AreaForRecast(unsigned char recastArea) {
    return static_cast<std::uint8_t>((recastArea - 1) % NavAreaCount);
}

constexpr bool IsObstacleRecastArea(unsigned char recastArea) { return recastArea > NavAreaCount; }

// A Detour polygon's area: the game area, plus kObstacleMark under an obstacle volume.
constexpr unsigned char DetourAreaFor(unsigned char recastArea) {
    return static_cast<unsigned char>(AreaForRecast(recastArea) + (IsObstacleRecastArea(recastArea) ? kObstacleMark : 0));
}

constexpr std::uint8_t GameArea(unsigned char detourArea) { return static_cast<std::uint8_t>(detourArea % NavAreaCount); }
constexpr bool UnderObstacle(unsigned char detourArea) { return detourArea >= kObstacleMark; }

// A polygon carries its area's mask bit as its Detour flags, so a query filter includes exactly the
// mask's bits. Detour flags are 16 bits wide, hence NavAreaCount.
constexpr unsigned short PolyFlagsForArea(std::uint8_t area) {
    return static_cast<unsigned short>(1u << area);
}

// No mask walks floor switched to NotWalkableArea (the area is never built as floor otherwise).
constexpr unsigned short IncludeFlagsForMask(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu & ~PolyFlagsForArea(NotWalkableArea));
}

static_assert(NavAreaCount == 16, "Detour polygon flags hold 16 areas");
static_assert(2 * NavAreaCount < 63, "marked Recast areas stay below RC_WALKABLE_AREA");

}  // namespace nw::nav
