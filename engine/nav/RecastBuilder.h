#pragma once
// Builds a single-tile Detour mesh from walkable geometry with Recast.
#include "engine/nav/NavMeshDetour.h"
#include "nw/Navigation.h"

#include <memory>
#include <string>

namespace nw::nav {

// BuildNavMesh with the engine-side type, for code that needs the raw Detour mesh.
// Uses no shared state: any thread may build.
std::unique_ptr<NavMeshDetour> BuildNavMeshDetour(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                                  std::string* error);

}  // namespace nw::nav
