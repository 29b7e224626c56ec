#pragma once
// Checks a nav-mesh build request before any Recast work starts.
#include "nw/Navigation.h"

#include <optional>
#include <string>

namespace nw::nav {

// Largest heightfield side, in cells: keeps a stray far-away vertex from asking for gigabytes.
constexpr int kMaxGridCells = 4096;

// Returns one line naming what is wrong, or nothing when the request can be built.
std::optional<std::string> CheckNavSettings(const NavMeshBuildSettings& settings);
std::optional<std::string> CheckNavGeometry(const NavGeometry& geometry);

// Whether the ground point (x, z) lies inside the volume's footprint (either winding).
bool InsideFootprint(const NavObstacleVolume& volume, float x, float z);

}  // namespace nw::nav
