/*
 * Paints shapes and text into an RGBA byte buffer on the CPU. Rectangles and the bodies of thick
 * lines become polygons, line ends and single points become discs, and text is sampled from the
 * font's atlas. All of them finish in Blend, which drops pixels off the canvas and mixes the
 * colour with what is already there. Nothing is layered or sorted, so a later call covers an
 * earlier one. The background colour is kept after construction so that CountDrawn can tell
 * painted pixels from untouched ones.
 */
#include "play/map/MapCanvas.h"

#include "engine/gfx/Font.h"

#include <algorithm>
#include <cmath>

namespace nw::map {

MapCanvas::MapCanvas(int width, int height, Rgba background) : background_(background) {
    pixels_.width = width;
    pixels_.height = height;
    pixels_.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.rgba.size(); i += 4) {
        pixels_.rgba[i] = background.r;
        pixels_.rgba[i + 1] = background.g;
        pixels_.rgba[i + 2] = background.b;
        pixels_.rgba[i + 3] = background.a;
    }
}

Rgba MapCanvas::At(int x, int y) const {
    // Outside the canvas the answer is a default Rgba, which is opaque black and not the
    // background.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    const uint8_t* p = &pixels_.rgba[(static_cast<size_t>(y) * width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void MapCanvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = &pixels_.rgba[(static_cast<size_t>(y) * width() + x) * 4];
    // Coverage scales the colour's own alpha: alpha 128 at coverage 0.5 gives a weight of about
    // 0.25.
    const float a = std::clamp(c.a / 255.0f * coverage, 0.0f, 1.0f);
    if (a >= 1) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        return;
    }
    // The subtraction is done in int, so a darker colour can pull the value down: 200 under 100 at
    // weight 0.5 gives 150.
    auto mix = [a](uint8_t under, uint8_t over) { return static_cast<uint8_t>(std::lround(under + (over - under) * a)); };
    p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b);
    // Alpha keeps the larger of the two values, so a translucent mark on an opaque background
    // leaves the pixel opaque.
    p[3] = static_cast<uint8_t>(std::max<int>(p[3], std::lround(255 * a)));
}

void MapCanvas::FillPolygon(const std::vector<Vector2>& pts, Rgba colour) {
    if (pts.size() < 3) return;
    float top = pts[0].y, bottom = pts[0].y;
    for (const Vector2& p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // Rows are cut to the canvas here, so a shape that reaches far outside costs no extra passes.
    const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(height() - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        // Pixel centres inside the shape: crossings of the row through the centre.
        const float cy = y + 0.5f;
        xs.clear();
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vector2 a = pts[j], b = pts[i];
            // An edge counts only when its ends lie on different sides of the row, with a point
            // exactly on the row taken as above it. A vertex on the row is then not counted twice,
            // crossings come in pairs, and horizontal edges are skipped before the division by b.y
            // - a.y.
            if ((a.y <= cy) == (b.y <= cy)) continue;
            xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings bound the inside in pairs: first to second, third to fourth. The gap
        // between pairs is outside, which is how concave shapes keep their notches.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // A pixel belongs to the span when its centre is at or right of the left crossing and
            // strictly left of the right one. Crossings 2.0 and 5.0 give pixels 2, 3 and 4; a
            // neighbour that starts at 5.0 begins at pixel 5, so a shared edge is not blended
            // twice.
            const int from = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
            const int to = std::min(width() - 1, static_cast<int>(std::ceil(xs[k + 1] - 0.5f)) - 1);
            for (int x = from; x <= to; ++x) Blend(x, y, colour);
        }
    }
}

void MapCanvas::FillRect(float x0, float y0, float x1, float y1, Rgba colour) {
    FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour);
}

void MapCanvas::FillDisc(Vector2 c, float radius, Rgba colour) {
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - radius)));
    const int y1 = std::min(height() - 1, static_cast<int>(std::ceil(c.y + radius)));
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - radius)));
    const int x1 = std::min(width() - 1, static_cast<int>(std::ceil(c.x + radius)));
    const float r2 = radius * radius;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
            if (dx * dx + dy * dy <= r2) Blend(x, y, colour);
        }
}

void MapCanvas::StrokeLine(Vector2 a, Vector2 b, float width, Rgba colour) {
    const float half = std::max(width, 1.0f) / 2;
    const Vector2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding ends have no direction and would divide by zero, so only the two discs are drawn.
    if (len > 1e-4f) {
        // The normal has the length of half the width. From (0,0) to (10,0) at width 4 it is
        // (0,2), so the body runs from y -2 to 2.
        const Vector2 n{-d.y / len * half, d.x / len * half};
        FillPolygon({a + n, b + n, b - n, a - n}, colour);
    }
    // Round ends: consecutive segments join without gaps (and a translucent line shows its joins).
    FillDisc(a, half, colour);
    FillDisc(b, half, colour);
}

void MapCanvas::StrokePolyline(const std::vector<Vector2>& pts, float width, Rgba colour, bool closed) {
    if (pts.empty()) return;
    if (pts.size() == 1) FillDisc(pts[0], width / 2, colour);
    for (size_t i = 0; i + 1 < pts.size(); ++i) StrokeLine(pts[i], pts[i + 1], width, colour);
    // With two points the closing segment would only retrace the first one.
    if (closed && pts.size() > 2) StrokeLine(pts.back(), pts.front(), width, colour);
}

float MapCanvas::DrawText(const gfx::Font& font, std::string_view text, float x, float y, float size, Rgba colour) {
    std::vector<gfx::UiQuad> quads;
    const float w = font.LineWidth(text, size);
    // The colour given to the layout does not matter: only the quads' places are used here, and
    // the pixels take `colour`.
    font.Layout(text, size, gfx::ScreenRect{x, y, w + size, size * 2}, TextAnchor::UpperLeft, Color{}, quads);
    const int n = font.atlasSize();
    const std::vector<uint8_t>& atlas = font.atlasRgba();
    for (const gfx::UiQuad& q : quads) {
        const int qx0 = static_cast<int>(std::floor(q.x0)), qx1 = static_cast<int>(std::ceil(q.x1));
        const int qy0 = static_cast<int>(std::floor(q.y0)), qy1 = static_cast<int>(std::ceil(q.y1));
        // Atlas distance per picture pixel; the small minimum keeps a quad without width or height
        // from dividing by zero.
        const float du = (q.u1 - q.u0) / std::max(q.x1 - q.x0, 1e-3f), dv = (q.v1 - q.v0) / std::max(q.y1 - q.y0, 1e-3f);
        // The glyph's own texels: a pixel at the quad's edge must not read its neighbour in the atlas.
        const float ulo = std::min(q.u0, q.u1) * n, uhi = std::max(q.u0, q.u1) * n;
        const float vlo = std::min(q.v0, q.v1) * n, vhi = std::max(q.v0, q.v1) * n;
        for (int py = qy0; py < qy1; ++py)
            for (int px = qx0; px < qx1; ++px) {
                // The glyph is baked larger than it is drawn: average the atlas texels under the pixel.
                const float u0 = (q.u0 + (px - q.x0) * du) * n, v0 = (q.v0 + (py - q.y0) * dv) * n;
                // The pixel's footprint in texels, cut to the glyph. A quad 10 pixels wide over 40
                // texels gives 4 texels a pixel across.
                const float a0 = std::clamp(u0, ulo, uhi), a1 = std::clamp(u0 + du * n, ulo, uhi);
                const float b0 = std::clamp(v0, vlo, vhi), b1 = std::clamp(v0 + dv * n, vlo, vhi);
                if (a1 - a0 < 0.25f || b1 - b0 < 0.25f) continue;
                const int tx0 = std::clamp(static_cast<int>(a0), 0, n - 1), ty0 = std::clamp(static_cast<int>(b0), 0, n - 1);
                // At least one texel is taken each way, so `count` is never zero in the division
                // below.
                const int tx1 = std::clamp(static_cast<int>(std::ceil(a1)), tx0 + 1, n);
                const int ty1 = std::clamp(static_cast<int>(std::ceil(b1)), ty0 + 1, n);
                int sum = 0, count = 0;
                for (int ty = ty0; ty < ty1; ++ty)
                    for (int tx = tx0; tx < tx1; ++tx, ++count) sum += atlas[(static_cast<size_t>(ty) * n + tx) * 4 + 3];
                if (sum > 0) Blend(px, py, colour, sum / (255.0f * count));
            }
    }
    return w;
}

// The far edges are exclusive and the rectangle is cut to the canvas. A pixel painted in exactly
// the background colour counts as not drawn.
int MapCanvas::CountDrawn(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
            if (!(At(x, y) == background_)) ++count;
    return count;
}

}  // namespace nw::map
