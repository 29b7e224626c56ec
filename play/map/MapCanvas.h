#pragma once
// A small software rasteriser for maps: filled polygons, discs, thick lines and text on an RGBA
// picture, with no GPU. Coordinates are pixels from the top left; shapes are not anti-aliased, so
// a mark's colour is exact at its pixels.
#include "engine/gfx/Textures.h"
#include "nw/Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace nw::gfx {
class Font;
}

namespace nw::map {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

class MapCanvas {
public:
    MapCanvas(int width, int height, Rgba background);

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    const gfx::Pixels& pixels() const { return pixels_; }
    gfx::Pixels TakePixels() { return std::move(pixels_); }
    Rgba At(int x, int y) const;

    // Any simple polygon (even-odd rule); alpha below 255 blends over what is there.
    void FillPolygon(const std::vector<Vector2>& points, Rgba colour);
    void FillRect(float x0, float y0, float x1, float y1, Rgba colour);
    void FillDisc(Vector2 centre, float radius, Rgba colour);
    // A line `width` pixels wide with round ends.
    void StrokeLine(Vector2 a, Vector2 b, float width, Rgba colour);
    // The outline of a closed or open polyline.
    void StrokePolyline(const std::vector<Vector2>& points, float width, Rgba colour, bool closed);
    // One line of text with its top left at (x, y), `size` pixels high; returns its width.
    float DrawText(const gfx::Font& font, std::string_view text, float x, float y, float size, Rgba colour);
    // How many pixels of the rectangle differ from the background.
    int CountDrawn(int x0, int y0, int x1, int y1) const;

private:
    void Blend(int x, int y, Rgba colour, float coverage = 1);
    gfx::Pixels pixels_;
    Rgba background_;
};

}  // namespace nw::map
