/*
 * Turns world-space triangles and obstacle volumes into a single Detour tile and wraps it in a
 * NavMeshDetour. Triangles are classified by slope, rasterised into voxels, filtered and eroded
 * for the agent's size, then traced into regions, contours and convex polygons with height detail.
 * Each Recast stage reads the result of the one before, so the order is fixed, and obstacles are
 * marked between erosion and the region steps. A failure at any stage returns null with a message,
 * and the unique pointers free whatever was already allocated.
 */
#include "engine/nav/RecastBuilder.h"

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavBuildInput.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nw::nav {

namespace {

// Keeps Recast's first error line so a failed step can say why.
class BuildContext final : public rcContext {
public:
    // Logging stays on because doLog depends on it; the timers are switched off as nothing reads
    // them.
    BuildContext() : rcContext(true) { enableTimer(false); }
    const std::string& firstError() const { return firstError_; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Later errors tend to follow from the first, so they are dropped. The text is copied
        // because the message buffer belongs to the caller.
        if (category == RC_LOG_ERROR && firstError_.empty()) firstError_.assign(message, static_cast<size_t>(length));
    }

private:
    std::string firstError_;
};

// Recast objects come from its own allocator and must go back through the matching rcFree call,
// not through delete.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Recast's voxel-unit view of the settings.
struct VoxelConfig {
    int walkableHeight, walkableClimb, walkableRadius;
    int maxEdgeLength, minRegionArea, mergeRegionArea;
    float detailSampleDistance;
};

// Rounding goes against the agent, so the mesh does not promise room it lacks. Height 1.9 at
// cellHeight 0.25 is 7.6 and becomes 8 cells, climb 0.4 is 1.6 and becomes 1, and radius 0.5 at
// cellSize 0.2 is 2.5 and becomes 3.
VoxelConfig ToVoxels(const NavMeshBuildSettings& s) {
    const float cellArea = s.cellSize * s.cellSize;
    VoxelConfig c{};
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // The caps keep huge settings within int range, where the cast would otherwise be undefined.
    // Region areas are divided by the area of a cell: 2 square units at cellSize 0.5 are 2 / 0.25
    // = 8 cells.
    c.maxEdgeLength = static_cast<int>(std::min(s.edgeMaxLength / s.cellSize, 1e6f));
    c.minRegionArea = static_cast<int>(std::min(s.minRegionArea / cellArea, 1e9f));
    c.mergeRegionArea = static_cast<int>(std::min(s.mergeRegionArea / cellArea, 1e9f));
    // Samples closer than a cell add nothing but time.
    c.detailSampleDistance = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    return c;
}

// Recast area per triangle: the triangle's own area when it faces up within the slope limit,
// otherwise not walkable (walls, ceilings, slivers). Returns how many are walkable.
int ClassifyTriangles(const NavGeometry& g, float maxSlopeDegrees, std::vector<unsigned char>& areas) {
    const double cosSlope = std::cos(maxSlopeDegrees * 3.14159265358979323846 / 180.0);
    const size_t triangles = g.indices.size() / 3;
    // Triangles start as not walkable, so the skip below needs no write of its own.
    areas.assign(triangles, kRecastNullArea);
    int walkable = 0;
    for (size_t t = 0; t < triangles; ++t) {
        const Vector3& a = g.vertices[static_cast<size_t>(g.indices[3 * t])];
        const Vector3& b = g.vertices[static_cast<size_t>(g.indices[3 * t + 1])];
        const Vector3& c = g.vertices[static_cast<size_t>(g.indices[3 * t + 2])];
        // Recast's up-facing winding: (b - a) x (c - a) points up.
        const double e0[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
        const double e1[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
        // For a at the origin, b at z 1 and c at x 1, the y part is 1 * 1 - 0 * 0 = 1, so the
        // triangle faces up; swapping b and c gives -1 and it is skipped.
        const double n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                             e0[0] * e1[1] - e0[1] * e1[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Comparing n.y with cosSlope * length avoids dividing by a length near zero. With a limit
        // of 45 degrees the cosine is about 0.707: a 30 degree ramp has 0.866 and stays, a 60
        // degree one has 0.5 and goes. A slope exactly at the limit is skipped.
        if (length < 1e-12 || n[1] <= cosSlope * length) continue;
        const std::uint8_t area = g.areas.empty() ? WalkableArea : g.areas[t];
        areas[t] = RecastAreaFor(area);
        // An area that maps to the null area is not counted, so a level made up of such triangles
        // fails like one without floors.
        if (areas[t] != kRecastNullArea) ++walkable;
    }
    return walkable;
}

// Moves the floor spans inside each obstacle volume to the volume's own Recast areas, so the
// regions (and polygons) there end at the volume's edge.
void MarkObstacles(const std::vector<NavObstacleVolume>& volumes, rcCompactHeightfield& chf) {
    for (const NavObstacleVolume& v : volumes) {
        // The footprint's bounding rectangle limits the cells to test; InsideFootprint then
        // decides for each cell, as the box may be turned.
        float lo[2] = {v.corners[0].x, v.corners[0].z}, hi[2] = {lo[0], lo[1]};
        for (const Vector3& c : v.corners) {
            lo[0] = std::min(lo[0], c.x), lo[1] = std::min(lo[1], c.z);
            hi[0] = std::max(hi[0], c.x), hi[1] = std::max(hi[1], c.z);
        }
        // With the grid starting at 0 and cells of 0.5, a volume from x 1.2 to 2.3 covers cells 2
        // to 4. A volume wholly off the grid gives a first cell beyond the last, so the loops do
        // not run.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - chf.bmin[0]) / chf.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - chf.bmin[2]) / chf.cs)));
        const int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((hi[0] - chf.bmin[0]) / chf.cs)));
        const int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((hi[1] - chf.bmin[2]) / chf.cs)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // A cell is tested by its centre, so one that is only grazed by the volume's edge
                // keeps its area.
                const float px = chf.bmin[0] + (x + 0.5f) * chf.cs, pz = chf.bmin[2] + (z + 0.5f) * chf.cs;
                if (!InsideFootprint(v, px, pz)) continue;
                const rcCompactCell& cell = chf.cells[x + z * chf.width];
                // A cell holds one span per floor level. The height test marks the levels within
                // the volume and leaves a floor above or below it alone.
                for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                    const float y = chf.bmin[1] + chf.spans[i].y * chf.ch;
                    if (y >= v.minY && y <= v.maxY) chf.areas[i] = MarkedForObstacle(chf.areas[i]);
                }
            }
    }
}

}  // namespace

std::unique_ptr<NavMeshDetour> BuildNavMeshDetour(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                                  std::string* error) {
    BuildContext ctx;
    auto fail = [&](std::string message) -> std::unique_ptr<NavMeshDetour> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    auto recastFailed = [&](const char* step) {
        return fail(fmt::format("nav mesh build: {} failed{}{}", step, ctx.firstError().empty() ? "" : ": ",
                                ctx.firstError()));
    };

    // Both checks run before the first division by a cell size and the first vertex lookup by
    // index.
    if (auto bad = CheckNavSettings(settings)) return fail(*bad);
    if (auto bad = CheckNavGeometry(geometry)) return fail(*bad);
    const VoxelConfig cfg = ToVoxels(settings);
    const float cs = settings.cellSize, ch = settings.cellHeight;

    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.indices.size() / 3);

    std::vector<unsigned char> areas;
    // Reported before any voxel work, because floors wound the wrong way would otherwise surface
    // much later as an empty polygon mesh.
    if (ClassifyTriangles(geometry, settings.agentMaxSlope, areas) == 0)
        return fail(fmt::format(
            "nav geometry: no walkable triangle (none faces up within {} degrees; floors run clockwise seen "
            "from above)",
            settings.agentMaxSlope));

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), vertexCount, bmin, bmax);
    // Grid size in double first: a far-off vertex must not overflow the int Recast computes.
    const double gridW = std::floor((double(bmax[0]) - bmin[0]) / cs + 0.5);
    const double gridH = std::floor((double(bmax[2]) - bmin[2]) / cs + 0.5);
    if (gridW < 1 || gridH < 1)
        return fail(fmt::format("nav geometry: no extent on the ground ({} x {} world units)", bmax[0] - bmin[0],
                                bmax[2] - bmin[2]));
    if (gridW > kMaxGridCells || gridH > kMaxGridCells)
        return fail(fmt::format(
            "nav geometry: {} x {} world units needs {} x {} cells at cellSize {}, more than {} per side",
            bmax[0] - bmin[0], bmax[2] - bmin[2], gridW, gridH, cs, kMaxGridCells));
    // Span heights have a fixed upper limit in Recast. The agent's height is added so that the
    // highest floor still has its headroom within that limit.
    if ((double(bmax[1]) - bmin[1]) / ch + cfg.walkableHeight > RC_SPAN_MAX_HEIGHT)
        return fail(fmt::format("nav geometry: {} world units tall, more than {} cells of cellHeight {}",
                                bmax[1] - bmin[1], RC_SPAN_MAX_HEIGHT - cfg.walkableHeight, ch));
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);

    // Voxelise the triangles and drop spans an agent cannot stand on.
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, ch))
        return recastFailed("heightfield");
    // The climb in cells is the merge threshold: it decides when overlapping spans in a column may
    // share a walkable area.
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, geometry.indices.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb))
        return recastFailed("rasterisation");
    // The first filter lets agents step onto low things such as kerbs. It runs before the other
    // two so that spans it admits are still dropped when they lie at a ledge or under a low
    // ceiling.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // Walkable surface, shrunk by the agent radius, split into regions.
    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return recastFailed("compact heightfield");
    // The voxel columns are not read again, so their memory is released before the region steps
    // allocate more.
    solid.reset();
    // Takes a strip as wide as the agent's radius off the floor's edges, so a path can treat the
    // agent as a point and still clear the walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return recastFailed("erosion");
    // Must come before the distance field and the regions, since both treat a change of area as a
    // border; marks made later would not cut the polygons.
    MarkObstacles(geometry.obstacles, *compact);
    if (!rcBuildDistanceField(&ctx, *compact)) return recastFailed("distance field");
    if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return recastFailed("regions");

    // Region outlines to convex polygons, plus the height detail Detour uses for surface points.
    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, settings.edgeMaxError, cfg.maxEdgeLength, *contours))
        return recastFailed("contours");
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polyMesh(rcAllocPolyMesh());
    if (!polyMesh || !rcBuildPolyMesh(&ctx, *contours, settings.maxVertsPerPoly, *polyMesh))
        return recastFailed("polygon mesh");
    // An empty mesh is not an error to Recast, so it is caught here, where the message can still
    // name the agent's size.
    if (polyMesh->npolys == 0)
        return fail(fmt::format(
            "nav mesh build: nothing walkable left: every floor is too small, too low or too narrow for an agent "
            "of radius {} and height {}",
            settings.agentRadius, settings.agentHeight));
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polyMesh, *compact, cfg.detailSampleDistance,
                                          settings.detailSampleMaxError, *detail))
        return recastFailed("detail mesh");
    // The detail mesh was the last step to read the spans and the contours.
    compact.reset();
    contours.reset();

    std::vector<unsigned char> polyAreas(static_cast<size_t>(polyMesh->npolys));
    std::vector<unsigned short> polyFlags(static_cast<size_t>(polyMesh->npolys));
    for (int i = 0; i < polyMesh->npolys; ++i) {
        // Detour uses the area for travel cost and the flags to let a query include or exclude a
        // polygon, so each polygon needs both.
        polyAreas[static_cast<size_t>(i)] = DetourAreaFor(polyMesh->areas[i]);
        polyFlags[static_cast<size_t>(i)] = PolyFlagsForArea(AreaForRecast(polyMesh->areas[i]));
    }

    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyAreas.data();
    params.polyFlags = polyFlags.data();
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the voxel counts passed to Recast above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // Polygon vertices are stored in whole cells from bmin, so Detour needs the same origin, cs
    // and ch to turn them back into world positions.
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = cs;
    params.ch = ch;
    // The tree lets a query find nearby polygons without testing each one in the tile.
    params.buildBvTree = true;

    unsigned char* tileData = nullptr;
    int tileDataSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileDataSize))
        return fail(fmt::format("nav mesh build: Detour could not pack {} polygons and {} vertices into one tile",
                                polyMesh->npolys, polyMesh->nverts));
    // Ownership of tileData passes to Create here, even if it fails, so it must not be freed
    // afterwards.
    return NavMeshDetour::Create(tileData, tileDataSize, settings, error);
}

}  // namespace nw::nav

namespace nw {

// The engine-wide entry point: callers own the result through the NavMesh interface and need no
// Detour or Recast headers.
std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                      std::string* error) {
    return nav::BuildNavMeshDetour(geometry, settings, error);
}

}  // namespace nw
