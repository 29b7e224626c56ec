#pragma once
// The raw Detour calls that the engine's path query wraps: two nearest-polygon searches, the
// polygon corridor, its corners, and the corners' length. The benchmarks measure the engine's
// queries against this, on the same mesh and endpoints.
#include "engine/nav/NavMeshDetour.h"
#include "nw/Navigation.h"

#include <DetourNavMeshQuery.h>

#include <cmath>

namespace nw::bench {

class RawDetourPath {
public:
    using Mesh = nw::nav::NavMeshDetour;

    // `include`: the polygon flags the query may walk (the engine leaves out floor switched to
    // NotWalkableArea, a locked door's way).
    bool Init(const dtNavMesh& mesh, unsigned short include = 0xffff) {
        filter_.setIncludeFlags(include);
        const NavMeshBuildSettings settings;
        extents_[0] = extents_[2] = settings.pathEndpointSearchRadius;
        extents_[1] = settings.pathEndpointSearchHeight;
        return !dtStatusFailed(query_.init(&mesh, Mesh::kMaxSearchNodes));
    }

    // The walking length from `from` to `to` along the straight path's corners.
    float Length(Vector3 from, Vector3 to) {
        const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        query_.findNearestPoly(a, extents_, &filter_, &startRef, start);
        query_.findNearestPoly(b, extents_, &filter_, &endRef, end);
        int polyCount = 0;
        const dtStatus status =
            query_.findPath(startRef, endRef, start, end, &filter_, polys_, &polyCount, Mesh::kMaxPathPolys);
        complete_ = !dtStatusFailed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && polyCount > 0 &&
                    polys_[polyCount - 1] == endRef;
        query_.findStraightPath(start, end, polys_, polyCount, corners_, nullptr, nullptr, &cornerCount_,
                                Mesh::kMaxCorners);
        float length = 0;
        for (int i = 1; i < cornerCount_; ++i) {
            const float* p = corners_ + 3 * (i - 1);
            const float* q = corners_ + 3 * i;
            length += std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                (q[2] - p[2]) * (q[2] - p[2]));
        }
        return length;
    }

    int cornerCount() const { return cornerCount_; }
    // Whether the last path reached its end's polygon.
    bool complete() const { return complete_; }

private:
    dtNavMeshQuery query_;
    dtQueryFilter filter_;
    float extents_[3] = {};
    dtPolyRef polys_[Mesh::kMaxPathPolys] = {};
    float corners_[Mesh::kMaxCorners * 3] = {};
    int cornerCount_ = 0;
    bool complete_ = false;
};

}  // namespace nw::bench
