#pragma once
// Draws a level map from above into a picture: north (+z) up, east (+x) right.
#include "engine/gfx/Textures.h"
#include "play/map/LevelMap.h"
#include "play/map/MapCanvas.h"

namespace nw::gfx {
class Font;
}

namespace nw::map {

// The colours of the map, which the legend names and tests look for.
namespace colours {
inline constexpr Rgba kBackground{22, 22, 28, 255};
inline constexpr Rgba kWalkable{46, 84, 112, 255};
inline constexpr Rgba kWalkableEdge{62, 108, 140, 255};
inline constexpr Rgba kWall{205, 205, 200, 255};
inline constexpr Rgba kDoor{232, 140, 36, 255};
inline constexpr Rgba kRoute{222, 44, 44, 255};
inline constexpr Rgba kStart{70, 150, 255, 255};
inline constexpr Rgba kExit{64, 214, 96, 255};
inline constexpr Rgba kObjective{250, 212, 60, 255};
inline constexpr Rgba kPath{236, 96, 236, 255};
inline constexpr Rgba kText{236, 236, 236, 255};
}  // namespace colours

// World ground positions to pixels.
struct MapView {
    float scale = 1;      // pixels per metre
    Vector2 worldLo{};    // the world corner at the left, bottom of the drawn area
    Vector2 pixelOrigin{};  // where worldLo lands
    float markRadius = 0;   // half the size of the start and exit marks, in pixels
    Vector2 ToPixel(Vector2 ground) const {
        return {pixelOrigin.x + (ground.x - worldLo.x) * scale, pixelOrigin.y - (ground.y - worldLo.y) * scale};
    }
};

struct MapPicture {
    gfx::Pixels pixels;
    MapView view;
};

// The picture's size: width x height when both are given, else 800 pixels on the long side.
// Without a font no text is drawn (numbers and legend left out).
MapPicture DrawLevelMap(const LevelMap& map, int width, int height, const gfx::Font* font);

}  // namespace nw::map
