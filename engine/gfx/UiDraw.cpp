/*
 * Turns laid-out canvas elements into one flat list of coloured quads in pixels, y down. Elements
 * are taken in layout order, and within an element the image, slider, toggle and text append in
 * that order, so a later quad lies over an earlier one when the list is drawn from front to back.
 * The outline and the turn then rework the range of quads the element has just added, which is why
 * they follow its graphics.
 */
#include "engine/gfx/UiDraw.h"

#include "nw/SceneObject.h"
#include "nw/UIEffects.h"

#include <algorithm>

namespace nw::gfx {
namespace {

// Appends plain rectangles to the caller's list, which it refers to and does not own. Both corners
// take the same texture coordinates, so the whole quad shows one solid texel times its colour.
struct Quads {
    std::vector<UiQuad>& out;
    const Font* font;
    float su = 0, sv = 0;  // the atlas's solid texel

    void Fill(float x0, float y0, float x1, float y1, Color c) {
        // Callers need not check for empty shapes: a slider at 0 asks for a filled part of no
        // width, and nothing is added.
        if (c.a <= 0 || x1 <= x0 || y1 <= y0) return;
        out.push_back({x0, y0, x1, y1, su, sv, su, sv, c, 0});
    }
    // The sides fit between the top and bottom strips. Overlapping corners would blend twice and
    // stand out when the colour is translucent, as on a disabled toggle.
    void Frame(const ScreenRect& r, float t, Color c) {
        Fill(r.x, r.y, r.x + r.w, r.y + t, c);
        Fill(r.x, r.y + r.h - t, r.x + r.w, r.y + r.h, c);
        Fill(r.x, r.y + t, r.x + t, r.y + r.h - t, c);
        Fill(r.x + r.w - t, r.y + t, r.x + r.w, r.y + r.h - t, c);
    }
};

Color Dimmed(Color c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.6f}; }

// An outline is the graphic itself four more times, in the outline's colour and shifted by its
// distance to each diagonal, drawn beneath it: the shape (a sprite's or a glyph's) shows round the edge.
void AddOutline(std::vector<UiQuad>& out, size_t first, const Outline& outline, float scale) {
    const size_t end = out.size();
    if (first == end) return;
    const float dx = outline.effectDistance.x * scale, dy = outline.effectDistance.y * scale;
    std::vector<UiQuad> shadows;
    shadows.reserve((end - first) * 4);
    for (const auto& [sx, sy] : {std::pair{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy}})
        for (size_t i = first; i < end; ++i) {
            UiQuad s = out[i];
            s.x0 += sx, s.x1 += sx;
            s.y0 -= sy, s.y1 -= sy;  // the distance is y up, pixels y down
            // Takes on the graphic's alpha, so an outline fades with it: 0.5 over 0.5 gives 0.25.
            s.color = {outline.effectColor.r, outline.effectColor.g, outline.effectColor.b,
                       outline.effectColor.a * out[i].color.a};
            shadows.push_back(s);
        }
    // Inserted at `first`, the copies lie beneath this element's graphics but above earlier
    // elements, and they stay in the range that the turn covers.
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(first), shadows.begin(), shadows.end());
}

}  // namespace

// Both `font` and `sprites` may be empty: without a font no text is laid out, and without a lookup
// images become plain rectangles.
std::vector<UiQuad> BuildUiQuads(const std::vector<UiElement>& layout, const Font* font, const SpriteLookup& sprites) {
    std::vector<UiQuad> out;
    Quads q{out, font, font ? font->solidU() : 0, font ? font->solidV() : 0};
    for (const UiElement& e : layout) {
        SceneObject& o = *e.object;
        if (!o.activeInHierarchy()) continue;
        // An index, not a pointer, because the vector may move its storage as it grows.
        const size_t first = out.size();
        const ScreenRect& r = e.rect;
        if (auto* image = o.GetComponent<Image>(); image && image->enabled()) {
            Color c = image->color;
            if (auto* b = o.GetComponent<Button>(); b && !b->interactable) c = Dimmed(c);
            float fill = image->type == ImageType::Filled ? image->fillAmount() : 1.0f;
            int tex = image->sprite.empty() || !sprites ? 0 : sprites(image->sprite);
            if (c.a > 0 && fill > 0) {
                // Width and u are cut alike, so the picture is cropped, not squeezed: a fill of
                // 0.25 on a 200 pixel image shows its left quarter, 50 pixels wide.
                if (tex)
                    out.push_back({r.x, r.y, r.x + r.w * fill, r.y + r.h, 0, 0, fill, 1, c, tex});
                else
                    q.Fill(r.x, r.y, r.x + r.w * fill, r.y + r.h, c);
            }
        }
        if (auto* slider = o.GetComponent<Slider>(); slider && slider->enabled()) {
            // A track across the middle, the filled part in the game's red, a handle at the value.
            float t = slider->normalizedValue();
            // A slider 20 pixels high gets a track 6 high, starting 7 below its top.
            float th = std::max(2.0f, r.h * 0.3f), ty = r.y + (r.h - th) / 2;
            q.Fill(r.x, ty, r.x + r.w, ty + th, {0.08f, 0.07f, 0.07f, 0.9f});
            q.Fill(r.x, ty, r.x + r.w * t, ty + th,
                   slider->interactable ? Color{0.62f, 0.05f, 0.04f, 1} : Color{0.35f, 0.1f, 0.1f, 1});
            if (slider->interactable) {
                // Centred on the value, so at either end half the handle reaches past the
                // rectangle.
                float hw = std::max(4.0f, r.h * 0.35f), cx = r.x + r.w * t;
                q.Fill(cx - hw / 2, r.y, cx + hw / 2, r.y + r.h, {0.85f, 0.82f, 0.78f, 1});
            }
        }
        if (auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->enabled()) {
            // A 100 by 20 rectangle gives a 20 pixel box at its left; the mark is inset by 5 and
            // measures 10.
            float side = std::min(r.w, r.h);
            ScreenRect box{r.x, r.y + (r.h - side) / 2, side, side};
            q.Fill(box.x, box.y, box.x + side, box.y + side, {0.06f, 0.05f, 0.05f, 0.9f});
            q.Frame(box, std::max(1.0f, side * 0.08f), {0.8f, 0.78f, 0.74f, toggle->interactable ? 1.0f : 0.4f});
            if (toggle->isOn()) {
                float inset = side * 0.25f;
                q.Fill(box.x + inset, box.y + inset, box.x + side - inset, box.y + side - inset,
                       {0.75f, 0.06f, 0.05f, 1});
            }
        }
        if (auto* text = o.GetComponent<Text>(); text && text->enabled() && font)
            font->Layout(text->text(), std::max(text->fontSize * e.scale, MinimumTextHeight()), r, text->alignment,
                         text->color, out);
        if (auto* outline = o.GetComponent<Outline>(); outline && outline->enabled())
            AddOutline(out, first, *outline, e.scale);
        // Positions stay unturned, and the axes and pivot go along with each quad. Coming after
        // the outline, this turns its copies together with the graphic.
        if (e.Turned())
            for (size_t i = first; i < out.size(); ++i) {
                out[i].right = e.right;
                out[i].up = e.up;
                out[i].pivotX = e.pivotX;
                out[i].pivotY = e.pivotY;
                out[i].turned = true;
            }
    }
    return out;
}

}  // namespace nw::gfx
