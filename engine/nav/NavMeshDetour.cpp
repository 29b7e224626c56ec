#include "engine/nav/NavMeshDetour.h"

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavBuildInput.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace nw::nav {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the header names polygon refs as unsigned int");

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ToDetour(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

NavMeshHit Miss() {
    NavMeshHit hit;
    hit.position = {kInfinity, kInfinity, kInfinity};
    hit.distance = kInfinity;
    return hit;
}

// Keeps the polygon whose surface comes closest to a point, over every polygon a box query
// touches. Detour's own nearest-poly search ranks by height above the polygon, not by distance.
class NearestPointQuery final : public dtPolyQuery {
public:
    NearestPointQuery(const dtNavMeshQuery& query, const float* point, float maxDistanceSqr)
        : query_(query), point_(point), bestDistanceSqr_(maxDistanceSqr) {}

    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
            const float dx = closest[0] - point_[0], dy = closest[1] - point_[1], dz = closest[2] - point_[2];
            const float distanceSqr = dx * dx + dy * dy + dz * dz;
            if (distanceSqr <= bestDistanceSqr_) {
                bestDistanceSqr_ = distanceSqr;
                std::copy(closest, closest + 3, best_);
                flags_ = polys[i]->flags;
                found_ = true;
            }
        }
    }

    bool found() const { return found_; }
    float distanceSqr() const { return bestDistanceSqr_; }
    const float* point() const { return best_; }
    unsigned short flags() const { return flags_; }

private:
    const dtNavMeshQuery& query_;
    const float* point_;
    float bestDistanceSqr_;
    float best_[3] = {};
    unsigned short flags_ = 0;
    bool found_ = false;
};

// The polygons built for an obstacle volume: marked as such, with their middle inside it.
class ObstaclePolygons final : public dtPolyQuery {
public:
    explicit ObstaclePolygons(const NavObstacleVolume& volume) : volume_(volume) {}

    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            const dtPoly& p = *polys[i];
            if (!UnderObstacle(p.getArea()) || p.vertCount == 0) continue;
            float x = 0, y = 0, z = 0;
            for (int v = 0; v < p.vertCount; ++v) {
                const float* at = &tile->verts[p.verts[v] * 3];
                x += at[0], y += at[1], z += at[2];
            }
            x /= p.vertCount, y /= p.vertCount, z /= p.vertCount;
            if (InsideFootprint(volume_, x, z) && y >= volume_.minY - 1 && y <= volume_.maxY + 1)
                found.push_back({refs[i], GameArea(p.getArea())});
        }
    }

    struct Found {
        dtPolyRef ref;
        std::uint8_t builtArea;
    };
    std::vector<Found> found;

private:
    const NavObstacleVolume& volume_;
};

// The last target's polygon: a path line or a chasing agent asks for the same target frame after
// frame, and the answer holds until polygon flags change.
struct EndMemo {
    bool valid = false;
    unsigned short include = 0;
    float point[3] = {};
    dtPolyRef ref = 0;
    float onMesh[3] = {};
};

// Where a path from source to target through the areas of areaMask starts and ends on the mesh:
// the nearest polygon to each within the endpoint search box, with the filter set for the mask.
// False when no area is allowed, an end is not finite, or either has no polygon near it.
bool FindPathEnds(const dtNavMeshQuery& query, dtQueryFilter& filter, const float* extents, int areaMask,
                  Vector3 source, Vector3 target, dtPolyRef& startRef, float* startOnMesh, dtPolyRef& endRef,
                  float* endOnMesh, EndMemo& memo) {
    startRef = endRef = 0;
    const unsigned short include = IncludeFlagsForMask(areaMask);
    if (include == 0 || !IsFinite(source) || !IsFinite(target)) return false;
    filter.setIncludeFlags(include);
    filter.setExcludeFlags(0);
    float start[3], end[3];
    ToDetour(source, start);
    ToDetour(target, end);
    if (dtStatusFailed(query.findNearestPoly(start, extents, &filter, &startRef, startOnMesh)) || startRef == 0)
        return false;
    if (!memo.valid || memo.include != include || !std::equal(end, end + 3, memo.point)) {
        memo.valid = true;
        memo.include = include;
        std::copy(end, end + 3, memo.point);
        if (dtStatusFailed(query.findNearestPoly(end, extents, &filter, &memo.ref, memo.onMesh))) memo.ref = 0;
    }
    endRef = memo.ref;
    std::copy(memo.onMesh, memo.onMesh + 3, endOnMesh);
    return endRef != 0;
}

}  // namespace

struct NavMeshDetour::Scratch {
    dtQueryFilter filter;
    EndMemo lastEnd;
    std::array<dtPolyRef, kMaxPathPolys> polys;
    std::array<float, kMaxCorners * 3> corners;
};

NavMeshDetour::NavMeshDetour() : scratch_(std::make_unique<Scratch>()) {}

NavMeshDetour::~NavMeshDetour() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshDetour> NavMeshDetour::Create(unsigned char* tileData, int tileDataSize,
                                                     const NavMeshBuildSettings& settings, std::string* error) {
    auto fail = [error](const char* message) {
        if (error) *error = message;
        return nullptr;
    };
    std::unique_ptr<NavMeshDetour> nav(new NavMeshDetour());
    nav->mesh_ = dtAllocNavMesh();
    if (!nav->mesh_) {
        dtFree(tileData);
        return fail("nav mesh build: out of memory for the Detour mesh");
    }
    // On success the mesh owns the tile data; on failure it is still ours to free.
    if (dtStatusFailed(nav->mesh_->init(tileData, tileDataSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        return fail("nav mesh build: Detour refused the tile (too many polygons for one tile?)");
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kMaxSearchNodes)))
        return fail("nav mesh build: out of memory for the Detour query");
    nav->endpointExtents_[0] = settings.pathEndpointSearchRadius;
    nav->endpointExtents_[1] = settings.pathEndpointSearchHeight;
    nav->endpointExtents_[2] = settings.pathEndpointSearchRadius;
    return nav;
}

int NavMeshDetour::PolygonCount() const {
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

bool NavMeshDetour::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    float startOnMesh[3], endOnMesh[3];
    dtPolyRef startRef = 0, endRef = 0;
    if (!FindPathEnds(*query_, scratch_->filter, endpointExtents_, areaMask, source, target, startRef, startOnMesh,
                      endRef, endOnMesh, scratch_->lastEnd))
        return false;
    return PlanBetween(startRef, startOnMesh, endRef, endOnMesh, path);
}

namespace {
// No complete path between the two ends is shorter than this (see PathLengthLowerBound).
float GroundLowerBound(const float* startOnMesh, const float* endOnMesh) {
    const float ground = std::hypot(endOnMesh[0] - startOnMesh[0], endOnMesh[2] - startOnMesh[2]);
    return std::max(0.0f, ground * (1 - 1e-5f) - 1e-3f);
}
}  // namespace

bool NavMeshDetour::CalculatePathWithin(Vector3 source, Vector3 target, int areaMask, float maxLength,
                                        NavMeshPath& path) const {
    path.ClearCorners();
    float startOnMesh[3], endOnMesh[3];
    dtPolyRef startRef = 0, endRef = 0;
    if (!FindPathEnds(*query_, scratch_->filter, endpointExtents_, areaMask, source, target, startRef, startOnMesh,
                      endRef, endOnMesh, scratch_->lastEnd))
        return false;
    if (GroundLowerBound(startOnMesh, endOnMesh) > maxLength) return false;
    return PlanBetween(startRef, startOnMesh, endRef, endOnMesh, path);
}

float NavMeshDetour::CompletePathLengthWithin(Vector3 source, Vector3 target, int areaMask, float maxLength) const {
    float startOnMesh[3], endOnMesh[3];
    dtPolyRef startRef = 0, endRef = 0;
    if (!FindPathEnds(*query_, scratch_->filter, endpointExtents_, areaMask, source, target, startRef, startOnMesh,
                      endRef, endOnMesh, scratch_->lastEnd) ||
        GroundLowerBound(startOnMesh, endOnMesh) > maxLength)
        return kInfinity;
    bool partial = false;
    const int cornerCount = PlanCorners(startRef, startOnMesh, endRef, endOnMesh, partial);
    if (cornerCount == 0 || partial) return kInfinity;
    // Summed as the corners of a NavMeshPath would be, so both ways give the same length.
    const float* corners = scratch_->corners.data();
    float length = 0;
    for (int i = 1; i < cornerCount; ++i)
        length += Vector3::Distance(FromDetour(corners + 3 * (i - 1)), FromDetour(corners + 3 * i));
    return length;
}

int NavMeshDetour::PlanCorners(dtPolyRef startRef, const float* startOnMesh, dtPolyRef endRef, float* endOnMesh,
                               bool& partial) const {
    const dtQueryFilter& filter = scratch_->filter;
    dtPolyRef* polys = scratch_->polys.data();
    int polyCount = 0;
    dtStatus status =
        query_->findPath(startRef, endRef, startOnMesh, endOnMesh, &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return 0;

    // A search that ran out of nodes or buffer stops on another polygon; either way the walk ends
    // at the point of the last polygon nearest to the target.
    partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    if (partial) {
        float nearest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys[polyCount - 1], endOnMesh, nearest, nullptr))) return 0;
        std::copy(nearest, nearest + 3, endOnMesh);
    }

    float* corners = scratch_->corners.data();
    int cornerCount = 0;
    status = query_->findStraightPath(startOnMesh, endOnMesh, polys, polyCount, corners, nullptr, nullptr,
                                      &cornerCount, kMaxCorners);
    if (dtStatusFailed(status)) return 0;
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
    return cornerCount;
}

bool NavMeshDetour::PlanBetween(dtPolyRef startRef, const float* startOnMesh, dtPolyRef endRef, float* endOnMesh,
                                NavMeshPath& path) const {
    bool partial = false;
    const int cornerCount = PlanCorners(startRef, startOnMesh, endRef, endOnMesh, partial);
    if (cornerCount == 0) return false;
    const float* corners = scratch_->corners.data();
    path.corners.resize(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners[static_cast<size_t>(i)] = FromDetour(corners + 3 * i);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// A complete path's corners run from startOnMesh to endOnMesh (the straight path clamps each end
// to its polygon's boundary, which moves a point already on the polygon by rounding at most; its
// height may change there, so the bound measures along the ground). The slack covers that
// rounding and the rounding of summing the corner distances.
float NavMeshDetour::PathLengthLowerBound(Vector3 source, Vector3 target, int areaMask) const {
    float startOnMesh[3], endOnMesh[3];
    dtPolyRef startRef = 0, endRef = 0;
    if (!FindPathEnds(*query_, scratch_->filter, endpointExtents_, areaMask, source, target, startRef, startOnMesh,
                      endRef, endOnMesh, scratch_->lastEnd))
        return kInfinity;
    return GroundLowerBound(startOnMesh, endOnMesh);
}

void NavMeshDetour::SetObstacleArea(const NavObstacleVolume& volume, int area) {
    float lo[3] = {volume.corners[0].x, volume.minY, volume.corners[0].z}, hi[3] = {lo[0], volume.maxY, lo[2]};
    for (const Vector3& c : volume.corners) {
        lo[0] = std::min(lo[0], c.x), lo[2] = std::min(lo[2], c.z);
        hi[0] = std::max(hi[0], c.x), hi[2] = std::max(hi[2], c.z);
    }
    // The mesh floats up to a cell above the floor it was built from.
    hi[1] += 1;
    lo[1] -= 1;
    const float center[3] = {0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), 0.5f * (lo[2] + hi[2])};
    const float half[3] = {0.5f * (hi[0] - lo[0]), 0.5f * (hi[1] - lo[1]), 0.5f * (hi[2] - lo[2])};
    dtQueryFilter every;
    every.setIncludeFlags(0xFFFF);
    every.setExcludeFlags(0);
    ObstaclePolygons polygons(volume);
    scratch_->lastEnd.valid = false;  // the filter may now let other polygons through
    if (dtStatusFailed(query_->queryPolygons(center, half, &every, &polygons))) return;
    for (const ObstaclePolygons::Found& p : polygons.found) {
        const bool built = area < 0 || area >= NavAreaCount;
        mesh_->setPolyFlags(p.ref, PolyFlagsForArea(built ? p.builtArea : static_cast<std::uint8_t>(area)));
    }
}

bool NavMeshDetour::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = Miss();
    const unsigned short include = IncludeFlagsForMask(areaMask);
    // Nothing lies within a negative (or NaN) distance.
    if (include == 0 || !IsFinite(source) || !(maxDistance >= 0)) return false;

    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    if (!tile || !tile->header) return false;

    // Clip the search box to the mesh bounds so an unbounded distance stays a finite box.
    const float point[3] = {source.x, source.y, source.z};
    float center[3], halfExtents[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = std::max(point[axis] - maxDistance, tile->header->bmin[axis]);
        const float hi = std::min(point[axis] + maxDistance, tile->header->bmax[axis]);
        if (lo > hi) return false;
        center[axis] = 0.5f * (lo + hi);
        halfExtents[axis] = 0.5f * (hi - lo);
    }

    dtQueryFilter& filter = scratch_->filter;
    filter.setIncludeFlags(include);
    filter.setExcludeFlags(0);
    NearestPointQuery nearest(*query_, point, maxDistance * maxDistance);
    if (dtStatusFailed(query_->queryPolygons(center, halfExtents, &filter, &nearest)) || !nearest.found())
        return false;

    hit.position = FromDetour(nearest.point());
    hit.normal = Vector3::Zero();
    hit.distance = std::sqrt(nearest.distanceSqr());
    hit.mask = nearest.flags();  // the area the polygon counts as now
    hit.hit = true;
    return true;
}

}  // namespace nw::nav
