/*
 * Turns a LevelMap into a finished picture. DrawLevelMap fixes the picture's size, lays out the
 * legend to learn its height, and fits the world into what is left; the resulting MapView then
 * converts every ground position to pixels. Shapes are painted from the floor upwards, so the
 * order of the drawing calls decides what stays visible. The view is returned with the pixels,
 * which lets a caller find a ground position in the picture.
 */
#include "play/map/MapDrawing.h"

#include "engine/gfx/Font.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace nw::map {
namespace {

constexpr int kLongSide = 800;
constexpr Rgba kLegendBox{10, 10, 14, 225};
constexpr Rgba kDark{20, 20, 24, 255};

std::vector<Vector2> ToPixels(const MapView& view, const std::vector<Vector2>& ground) {
    std::vector<Vector2> out;
    out.reserve(ground.size());
    for (Vector2 p : ground) out.push_back(view.ToPixel(p));
    return out;
}

// Objectives at one spot share a mark: "2,5".
std::vector<std::pair<Vector2, std::string>> ObjectiveLabels(const std::vector<Vector2>& objectives) {
    std::vector<std::pair<Vector2, std::string>> out;
    for (size_t i = 0; i < objectives.size(); ++i) {
        // Each objective is compared with the first one of a mark, within 0.3 metres. Spots (1,1),
        // (4,2) and (1.1,1) give the labels "1,3" and "2". Marks keep the order in which their
        // first objective appears.
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& l) {
            return std::hypot(l.first.x - objectives[i].x, l.first.y - objectives[i].y) < 0.3f;
        });
        if (same != out.end())
            same->second += "," + std::to_string(i + 1);
        else
            out.emplace_back(objectives[i], std::to_string(i + 1));
    }
    return out;
}

struct LegendEntry {
    Rgba colour;
    std::string text;
    enum Kind { Area, Line, Dot } kind;
};

// The legend: a band under the map, the level's name first, then each mark with its colour,
// wrapped to the picture's width.
class Legend {
public:
    // All layout happens here, because the caller needs the height before it can size the map.
    // places_ runs parallel to entries_, holding a left edge and a row number for each. The font
    // is held by reference and must outlive the legend.
    Legend(const gfx::Font& font, const LevelMap& map, float size, float width) : font_(font), size_(size) {
        title_ = map.name.empty() ? "Level " + std::to_string(map.level) : map.name;
        entries_ = {{colours::kWalkable, "walkable", LegendEntry::Area},
                    {colours::kWall, "wall", LegendEntry::Area},
                    {colours::kDoor, "door", LegendEntry::Area},
                    {colours::kRoute, "clown's route", LegendEntry::Line},
                    {colours::kStart, "start", LegendEntry::Dot},
                    {colours::kExit, "exit", LegendEntry::Area},
                    {colours::kObjective, "objectives, in order", LegendEntry::Dot}};
        // The bot's entry depends on a path being there; the others are listed even when the level
        // lacks such a mark.
        if (!map.path.empty()) entries_.push_back({colours::kPath, "bot's last run", LegendEntry::Line});
        // Where each item goes, in rows from the band's top left.
        const float pad = size * 0.8f;
        // The title takes the start of row 0, and the first entry follows it on the same row.
        float x = pad + font.LineWidth(title_, size) + size * 1.5f;
        int row = 0;
        for (const LegendEntry& e : entries_) {
            const float w = Swatch() + size * 0.4f + font.LineWidth(e.text, size);
            // An entry that would pass the right padding moves to a new row. At width 480 and
            // padding 8 the limit is 472, so one 90 wide at x 400 wraps to x 8. The second test
            // stops an entry wider than the whole row from leaving an empty row before it.
            if (x + w > width - pad && x > pad) x = pad, ++row;
            places_.push_back({x, row});
            x += w + size * 1.3f;
        }
        // At size 10 the padding is 8 and a row is 15, so two rows make a band 46 pixels high.
        height_ = pad * 2 + (row + 1) * Row();
    }
    float height() const { return height_; }

    void Draw(MapCanvas& canvas, float top) const {
        const float pad = size_ * 0.8f;
        canvas.FillRect(0, top, static_cast<float>(canvas.width()), top + height_, kLegendBox);
        canvas.DrawText(font_, title_, pad, top + pad, size_, colours::kText);
        for (size_t i = 0; i < entries_.size(); ++i) {
            const LegendEntry& e = entries_[i];
            // `mid` is the line the swatches are centred on, a little below half the text size so
            // that they sit level with the letters.
            const float left = places_[i].first, y = top + pad + places_[i].second * Row(), mid = y + size_ * 0.62f;
            const float sw = Swatch();
            switch (e.kind) {
                case LegendEntry::Area: canvas.FillRect(left, mid - size_ * 0.4f, left + sw, mid + size_ * 0.4f, e.colour); break;
                case LegendEntry::Line: canvas.StrokeLine({left, mid}, {left + sw, mid}, std::max(2.0f, size_ * 0.2f), e.colour); break;
                case LegendEntry::Dot: canvas.FillDisc({left + sw / 2, mid}, size_ * 0.42f, e.colour); break;
            }
            canvas.DrawText(font_, e.text, left + sw + size_ * 0.4f, y, size_, colours::kText);
        }
    }

private:
    float Row() const { return size_ * 1.5f; }
    float Swatch() const { return size_ * 1.2f; }
    const gfx::Font& font_;
    float size_;
    std::string title_;
    std::vector<LegendEntry> entries_;
    std::vector<std::pair<float, int>> places_;
    float height_ = 0;
};

}  // namespace

MapPicture DrawLevelMap(const LevelMap& map, int width, int height, const gfx::Font* font) {
    Vector2 lo{-5, -5}, hi{5, 5};
    map.Bounds(&lo, &hi);
    // One metre is added on each side so that marks at the border are not pressed against the
    // edge.
    lo -= Vector2{1, 1}, hi += Vector2{1, 1};
    const float worldW = std::max(hi.x - lo.x, 1.0f), worldH = std::max(hi.y - lo.y, 1.0f);
    // Both sides must be given; a single one is ignored and the size is worked out from the level.
    const bool sized = width > 0 && height > 0;
    if (!sized) {
        // The long side of the map gets 800 pixels; a long, thin level keeps room for its legend.
        const float k = kLongSide / std::max(worldW, worldH);
        // A level of 80 by 8 metres gets k = 10 and would be 800 by 80; the minimum raises the
        // height to 200. Turned upright, its width goes from 80 to 600.
        width = std::max(static_cast<int>(std::ceil(worldW * k)), kLongSide * 3 / 4);
        height = std::max(static_cast<int>(std::ceil(worldH * k)), kLongSide / 4);
    }
    const int longSide = std::max(width, height);
    // Small pictures (thumbnails) leave the legend to the page they sit in.
    std::optional<Legend> legend;
    // The text size follows the long side within 9 to 14 pixels: 800 gives about 12.9.
    if (font && width >= 480 && height >= 240)
        legend.emplace(*font, map, std::clamp(longSide / 62.0f, 9.0f, 14.0f), static_cast<float>(width));
    const int legendHeight = legend ? static_cast<int>(std::ceil(legend->height())) : 0;
    // A size chosen here grows by the legend's band. A size given by the caller is kept, and the
    // map gives up the room.
    if (!sized) height += legendHeight;
    const float mapHeight = static_cast<float>(height - legendHeight);
    const float margin = std::max(4.0f, longSide / 60.0f);
    // The smaller ratio lets the whole level fit. For 40 by 20 metres in 800 by 600 without a
    // legend, the margin is 13.3 and the ratios are 19.3 and 28.7, so the scale is 19.3. The
    // minimum keeps it positive when margins and legend use up a tiny picture.
    const float scale = std::max(0.01f, std::min((width - 2 * margin) / worldW, (mapHeight - 2 * margin) / worldH));

    MapPicture picture;
    MapView& view = picture.view;
    view.scale = scale;
    view.worldLo = lo;
    // Centres the level. worldLo is its bottom left corner, and pixel y grows downwards, so half
    // the drawn height is added: in the same example it lands at about (13.3, 493.3).
    view.pixelOrigin = {(width - worldW * scale) / 2, (mapHeight + worldH * scale) / 2};

    MapCanvas canvas(width, height, colours::kBackground);
    for (const Outline& poly : map.walkable) canvas.FillPolygon(ToPixels(view, poly), colours::kWalkable);
    for (const Outline& wall : map.walls) canvas.FillPolygon(ToPixels(view, wall), colours::kWall);
    for (const Outline& door : map.doors) {
        std::vector<Vector2> px = ToPixels(view, door);
        canvas.FillPolygon(px, colours::kDoor);
        // A thin door still shows on a small map.
        canvas.StrokePolyline(px, 2, colours::kDoor, true);
    }
    // The area is translucent, so the floor and walls under the exit trigger still show.
    if (!map.exitArea.empty())
        canvas.FillPolygon(ToPixels(view, map.exitArea), Rgba{colours::kExit.r, colours::kExit.g, colours::kExit.b, 110});

    canvas.StrokePolyline(ToPixels(view, map.route), std::clamp(scale * 0.12f, 1.5f, 4.0f), colours::kRoute, true);
    canvas.StrokePolyline(ToPixels(view, map.path), std::clamp(scale * 0.1f, 1.5f, 3.0f), colours::kPath, false);
    // Waypoint dots come after the bot's path, so the path does not hide them where the two cross.
    for (Vector2 wp : map.route) canvas.FillDisc(view.ToPixel(wp), std::clamp(scale * 0.3f, 3.0f, 7.0f), colours::kRoute);

    // Also stored in the view, so callers know how large the marks came out. A scale of 20 gives 9
    // pixels.
    const float markRadius = view.markRadius = std::clamp(scale * 0.45f, 3.5f, 10.0f);
    if (map.start) {
        const Vector2 at = view.ToPixel(*map.start);
        // The second component changes sign because pixel y grows downwards: a facing of (0,1),
        // north, becomes (0,-1), which points up.
        const Vector2 facing{map.startFacing.x, -map.startFacing.y};
        // The line starts at the centre and is drawn before the disc, so for a facing of length 1
        // only the outer 0.9 radius sticks out as a pointer.
        canvas.StrokeLine(at, at + facing * (markRadius * 1.9f), std::max(2.0f, markRadius * 0.45f), colours::kStart);
        canvas.FillDisc(at, markRadius, colours::kStart);
    }
    if (map.exit) {
        const Vector2 at = view.ToPixel(*map.exit);
        canvas.FillRect(at.x - markRadius, at.y - markRadius, at.x + markRadius, at.y + markRadius, colours::kExit);
    }
    // Each objective: a dot on its spot and its number in a badge up and to the right, so the marks
    // under it (the exit, a waypoint) still show.
    const float numberSize = std::clamp(longSide / 66.0f, 7.0f, 13.0f);
    for (const auto& [where, label] : ObjectiveLabels(map.objectives)) {
        const Vector2 at = view.ToPixel(where);
        const float textW = font ? font->LineWidth(label, numberSize) : 0;
        // The badge grows with its label: at number size 10 the radius is at least 7.2, and a
        // label 20 pixels wide makes it 12.
        const float r = std::max(numberSize * 0.72f, textW / 2 + 2);
        // With r 8 and a mark radius of 10 the badge sits 14.4 pixels right and up. That is about
        // 20.4 away, more than the 18 of both radii together, so it clears the mark.
        const Vector2 badge = at + Vector2{r + markRadius, -(r + markRadius)} * 0.8f;
        // The connecting line goes first so that the dot and the badge cover its ends.
        canvas.StrokeLine(at, badge, 1.5f, kDark);
        canvas.FillDisc(at, std::max(2.0f, markRadius * 0.4f), colours::kObjective);
        // A dark disc one pixel larger leaves a rim that sets the badge off from what lies under
        // it.
        canvas.FillDisc(badge, r + 1, kDark);
        canvas.FillDisc(badge, r, colours::kObjective);
        // Without a font the dot and badge are still drawn, only without the number.
        if (font) canvas.DrawText(*font, label, badge.x - textW / 2, badge.y - numberSize * 0.56f, numberSize, kDark);
    }
    // Drawn last, so the band covers any mark that reaches below the map area.
    if (legend) legend->Draw(canvas, mapHeight);
    // This moves the buffer out of the canvas, so all drawing must be done before it.
    picture.pixels = canvas.TakePixels();
    return picture;
}

}  // namespace nw::map
