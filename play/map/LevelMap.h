#pragma once
// What a map of a level shows, read from the live level after it loads: the walkable mesh, the
// walls and doors, the clown's route, the start, the exit and the objectives in quest order, each
// read through the game's own classes. Points are ground positions (x, z).
#include "nw/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace nw {
class NavMesh;
class SceneObject;
}  // namespace nw

namespace nw::map {

using Outline = std::vector<Vector2>;

struct LevelMap {
    int level = 0;                  // the player's number, 1 up
    std::string name;               // the catalogue's name for it
    std::vector<Outline> walkable;  // the nav mesh's polygons
    std::vector<Outline> walls;     // footprints of solid colliders that stand in the way
    std::vector<Outline> doors;     // footprints of the doors' solid colliders
    std::vector<Vector2> route;     // the clown's waypoints in order (a closed loop)
    std::optional<Vector2> start;
    Vector2 startFacing{0, 1};
    std::optional<Vector2> exit;
    Outline exitArea;                // the exit trigger's footprint, when it has one
    std::vector<Vector2> objectives;  // in quest order, the first one first
    std::vector<Vector2> path;        // a bot's run, when one is drawn

    // The rectangle every element lies in; false when there is nothing to draw.
    bool Bounds(Vector2* lo, Vector2* hi) const;
};

// Reads the level under `levelRoot` (the copy of its template) and the nav mesh it walks (may be
// null: no walkable area then).
LevelMap ReadLevelMap(const SceneObject& levelRoot, const NavMesh* mesh);

}  // namespace nw::map
