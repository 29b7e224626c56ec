/*
 * Checks nav mesh settings and geometry before a build, and tests whether a point lies within an
 * obstacle's footprint. Both checks stop at the first problem and return a message that names the
 * field or element with its value; an empty optional means the input passed. Simple range tests
 * come first, because later steps divide by cell sizes or rely on sizes already checked.
 */
#include "engine/nav/NavBuildInput.h"

#include <fmt/format.h>

#include <cmath>

namespace nw::nav {

namespace {

std::optional<std::string> Bad(const char* field, float value, const char* expected) {
    return fmt::format("nav mesh settings: {} is {}, expected {}", field, value, expected);
}

}  // namespace

std::optional<std::string> CheckNavSettings(const NavMeshBuildSettings& s) {
    struct Positive {
        const char* name;
        float value;
        // Separates lengths that may be zero from those that must not be, such as the cell sizes
        // used as divisors further down.
        bool allowZero;
    };
    const Positive fields[] = {
        {"cellSize", s.cellSize, false},
        {"cellHeight", s.cellHeight, false},
        {"agentRadius", s.agentRadius, true},
        {"agentHeight", s.agentHeight, false},
        {"agentMaxClimb", s.agentMaxClimb, true},
        {"minRegionArea", s.minRegionArea, true},
        {"mergeRegionArea", s.mergeRegionArea, true},
        {"edgeMaxLength", s.edgeMaxLength, true},
        {"edgeMaxError", s.edgeMaxError, true},
        {"detailSampleDistance", s.detailSampleDistance, true},
        {"detailSampleMaxError", s.detailSampleMaxError, true},
        {"pathEndpointSearchRadius", s.pathEndpointSearchRadius, true},
        {"pathEndpointSearchHeight", s.pathEndpointSearchHeight, true},
    };
    for (const Positive& f : fields) {
        // NaN is caught by isfinite; the comparisons alone would let it through, as they are false
        // for NaN.
        if (!std::isfinite(f.value) || f.value < 0 || (!f.allowZero && f.value == 0))
            return Bad(f.name, f.value, f.allowZero ? "a finite value >= 0" : "a finite value > 0");
    }
    // Written as "not inside the range" so that NaN is refused as well.
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return Bad("agentMaxSlope", s.agentMaxSlope, "degrees in [0, 90)");
    // A polygon needs at least three corners, and Detour's standard limit is six.
    if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > 6)
        return fmt::format("nav mesh settings: maxVertsPerPoly is {}, expected 3..6", s.maxVertsPerPoly);
    // Recast stores head room in 8 bits of cells and needs at least 3; erosion doubles the radius
    // into 8 bits.
    const float heightCells = std::ceil(s.agentHeight / s.cellHeight);
    // Height rounds up to whole cells: 1.7 with a cellHeight of 0.2 is 8.5, counted as 9.
    if (heightCells < 3 || heightCells > 255)
        return Bad("agentHeight", s.agentHeight, "3 to 255 cellHeights");
    // Climb rounds down, so a step the agent can only partly manage doesn't count: 0.5 at 0.2 is
    // 2.5, taken as 2 cells.
    if (std::floor(s.agentMaxClimb / s.cellHeight) > 255)
        return Bad("agentMaxClimb", s.agentMaxClimb, "at most 255 cellHeights");
    // Doubled, 127 gives 254 and still fits in 8 bits, while 128 would give 256.
    if (std::ceil(s.agentRadius / s.cellSize) > 127)
        return Bad("agentRadius", s.agentRadius, "at most 127 cellSizes");
    return std::nullopt;
}

std::optional<std::string> CheckNavGeometry(const NavGeometry& g) {
    if (g.vertices.empty() || g.indices.empty())
        return fmt::format("nav geometry: empty ({} vertices, {} indices)", g.vertices.size(), g.indices.size());
    // Must hold before the indices are read in threes, and it makes the triangle count below
    // exact.
    if (g.indices.size() % 3 != 0)
        return fmt::format("nav geometry: {} indices is not a whole number of triangles", g.indices.size());
    const size_t triangles = g.indices.size() / 3;
    // Recast counts vertices and triangles in int.
    if (g.vertices.size() > 0x7fffffffu || g.indices.size() > 0x7fffffffu)
        return fmt::format("nav geometry: too large ({} vertices, {} triangles)", g.vertices.size(), triangles);
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        const Vector3& v = g.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fmt::format("nav geometry: vertex {} is not finite ({}, {}, {})", i, v.x, v.y, v.z);
    }
    for (size_t i = 0; i < g.indices.size(); ++i) {
        const int index = g.indices[i];
        // The negative test comes before the cast to an unsigned size. In the message, i / 3 turns
        // the index position into its triangle, so position 7 is reported as triangle 2.
        if (index < 0 || static_cast<size_t>(index) >= g.vertices.size())
            return fmt::format("nav geometry: triangle {} uses vertex {}, but there are {} vertices", i / 3, index,
                               g.vertices.size());
    }
    // Areas are optional: an empty list passes, but a list that is given needs exactly one entry
    // per triangle.
    if (!g.areas.empty()) {
        if (g.areas.size() != triangles)
            return fmt::format("nav geometry: {} areas for {} triangles", g.areas.size(), triangles);
        for (size_t i = 0; i < triangles; ++i) {
            if (g.areas[i] >= NavAreaCount)
                return fmt::format("nav geometry: triangle {} has area {}, expected 0..{}", i, g.areas[i],
                                   NavAreaCount - 1);
        }
    }
    for (size_t i = 0; i < g.obstacles.size(); ++i) {
        const NavObstacleVolume& v = g.obstacles[i];
        bool finite = std::isfinite(v.minY) && std::isfinite(v.maxY);
        // A corner's y is not checked, since the footprint test uses only x and z and the volume's
        // height range is in minY and maxY.
        for (const Vector3& c : v.corners) finite = finite && std::isfinite(c.x) && std::isfinite(c.z);
        if (!finite) return fmt::format("nav geometry: obstacle volume {} is not finite", i);
    }
    return std::nullopt;
}

// Inside means the point is on the same side of all four edges, so corners must run in order
// around a convex shape, in either direction. For the square (0,0), (2,0), (2,2), (0,2), the point
// (1,1) gives 2 at each edge and is inside; (3,1) gives 2, then -2, and is outside.
bool InsideFootprint(const NavObstacleVolume& v, float x, float z) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = v.corners[i];
        const Vector3& b = v.corners[(i + 1) % 4];
        const float cross = (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
        // A point exactly on an edge's line favours neither side, so the other edges decide and
        // the border counts as inside.
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

}  // namespace nw::nav
