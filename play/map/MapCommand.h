#pragma once
// `nightward --map N PATH.png`: opens level N the way the game does (its template copied into the
// gameplay scene, the nav mesh built from it), reads its map and writes the picture. No frame is
// played: the map shows the level as it stands when it opens, with every object of the harder
// difficulties in place.
#include "play/map/LevelMap.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace nw::map {

struct MapRequest {
    int level = 0;  // the player's number, 1 up
    std::filesystem::path picture;
    std::optional<std::filesystem::path> report;  // draws the last run of the level in it
    std::filesystem::path content;
    int width = 0, height = 0;  // 0: 800 pixels on the long side
};

// The level's map, with the report's path when one is given; false with `error` set (one line)
// for a level the catalogue does not hold, content that does not load or a report that does not read.
bool ReadMap(const MapRequest& request, LevelMap* map, std::string* error);

// Writes the picture; returns the exit status (0, or 2 after one line on `err`).
int RunMapCommand(const MapRequest& request, std::ostream& out, std::ostream& err);

}  // namespace nw::map
