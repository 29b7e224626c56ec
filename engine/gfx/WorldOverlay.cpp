/*
 * Turns particle bursts, lines and 3D text into one list of textured triangles for a single eye
 * position. The output is emptied, then bursts, lines and text are appended in that order, leaving
 * out components that are not active and enabled. Each kind works out its own corners and hands
 * them, four at a time, to one shared helper that writes the vertices. Bursts and lines sample the
 * font atlas at its solid point, so they can be drawn with the same texture as the glyphs.
 */
#include "engine/gfx/WorldOverlay.h"

#include "nw/LineRenderer.h"
#include "nw/Objects.h"
#include "nw/ParticleBurst.h"
#include "nw/TextMesh.h"
#include "nw/Transform.h"

namespace nw::gfx {

namespace {

constexpr float kLayoutPixels = 64;  // glyph height the atlas is laid out at, before scaling

// Splits the four corners into triangles 0-1-2 and 0-2-3, six vertices in all. The corners must
// run in order around the edge; swapping two neighbours would fold the quad into a bow tie.
void Quad(std::vector<OverlayVertex>& out, const Vector3 p[4], const float uv[4][2], const Color c[4]) {
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], c[i].r, c[i].g, c[i].b, c[i].a});
}

void AddLine(const LineRenderer& line, Vector3 eye, const Font* font, std::vector<OverlayVertex>& out) {
    const std::vector<Vector3>& local = line.positions();
    const int n = static_cast<int>(local.size());
    if (n < 2) return;
    const Transform& t = line.transform();
    const float su = font ? font->solidU() : 0, sv = font ? font->solidV() : 0;
    const float uv[4][2] = {{su, sv}, {su, sv}, {su, sv}, {su, sv}};
    auto at = [&](int i) { return line.useWorldSpace ? local[static_cast<size_t>(i)] : t.TransformPoint(local[static_cast<size_t>(i)]); };
    // The fraction goes by point index, not by length: with 5 points, point 1 is at 0.25 however
    // far it lies from point 0. The check for two points keeps the divisor above zero.
    auto along = [&](int i) { return static_cast<float>(i) / static_cast<float>(n - 1); };
    for (int i = 0; i + 1 < n; ++i) {
        const Vector3 a = at(i), b = at(i + 1);
        const Vector3 dir = b - a;
        // Coincident points give no direction to widen across. The skipped segment still counts in
        // the fractions of the others.
        if (dir.SqrMagnitude() < 1e-12f) continue;
        // Turned to face the eye across the segment's middle.
        Vector3 side = Vector3::Cross(dir, eye - (a + b) * 0.5f);
        // The eye lies on the segment's own line, so it is seen end on and the cross product has
        // no direction to normalise.
        if (side.SqrMagnitude() < 1e-12f) continue;
        side = side.Normalized();
        const float fa = along(i), fb = along(i + 1);
        // Half the interpolated width goes to each side: widths 0.2 to 0.4 at fraction 0.5 give
        // 0.15 either way.
        const float wa = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * fa);
        const float wb = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * fb);
        const Color ca = Color::Lerp(line.startColor, line.endColor, fa), cb = Color::Lerp(line.startColor, line.endColor, fb);
        const Vector3 p[4] = {a - side * wa, b - side * wb, b + side * wb, a + side * wa};
        const Color c[4] = {ca, cb, cb, ca};
        Quad(out, p, uv, c);
    }
}

void AddText(const TextMesh& mesh, const Font& font, std::vector<OverlayVertex>& out) {
    if (mesh.text.empty()) return;
    std::vector<UiQuad> glyphs;
    const ScreenRect rect{-1e5f, -1e5f, 2e5f, 2e5f};  // centred on 0, no wrapping
    font.Layout(mesh.text, kLayoutPixels, rect, TextAnchor::MiddleCenter, mesh.color, glyphs);
    // With characterSize 1 and fontSize 26 a line is 0.2 units tall, so k is 0.2 / 64 = 0.003125
    // units per layout pixel.
    const float lineHeight = 0.1f * mesh.characterSize * (mesh.fontSize > 0 ? static_cast<float>(mesh.fontSize) / 13 : 1);
    const float k = lineHeight / kLayoutPixels;
    const Transform& t = mesh.transform();
    for (const UiQuad& q : glyphs) {
        // Layout pixels run down the page; the world's y runs up.
        const Vector3 p[4] = {t.TransformPoint({q.x0 * k, -q.y0 * k, 0}), t.TransformPoint({q.x1 * k, -q.y0 * k, 0}),
                              t.TransformPoint({q.x1 * k, -q.y1 * k, 0}), t.TransformPoint({q.x0 * k, -q.y1 * k, 0})};
        const float uv[4][2] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
        const Color c[4] = {q.color, q.color, q.color, q.color};
        Quad(out, p, uv, c);
    }
}

void AddBurst(const ParticleBurst& burst, Vector3 right, Vector3 up, const Font* font,
              std::vector<OverlayVertex>& out) {
    const float su = font ? font->solidU() : 0, sv = font ? font->solidV() : 0;
    const float uv[4][2] = {{su, sv}, {su, sv}, {su, sv}, {su, sv}};
    const Color c = burst.currentColor();
    const Color colors[4] = {c, c, c, c};
    // Half extents, so size is the full edge of the square when right and up have unit length.
    const Vector3 r = right * (burst.size * 0.5f), u = up * (burst.size * 0.5f);
    for (const ParticleBurst::Particle& p : burst.particles()) {
        const Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        Quad(out, corners, uv, colors);
    }
}

}  // namespace

void BuildWorldOverlay(Vector3 eye, Vector3 right, Vector3 up, const Font* font, std::vector<OverlayVertex>& out) {
    out.clear();
    for (ParticleBurst* burst : Objects::FindObjectsOfType<ParticleBurst>())
        if (burst->isActiveAndEnabled()) AddBurst(*burst, right, up, font, out);
    for (LineRenderer* line : Objects::FindObjectsOfType<LineRenderer>())
        if (line->isActiveAndEnabled()) AddLine(*line, eye, font, out);
    // Glyphs need the font's layout, while lines and bursts are still built without one, with
    // texture coordinates of 0.
    if (!font) return;
    for (TextMesh* text : Objects::FindObjectsOfType<TextMesh>())
        if (text->isActiveAndEnabled()) AddText(*text, *font, out);
}

}  // namespace nw::gfx
