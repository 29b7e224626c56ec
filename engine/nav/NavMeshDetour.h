#pragma once
// The Detour side of the navigation mesh: one tile, one query object, fixed search buffers.
#include "nw/Navigation.h"

#include <memory>
#include <string>

class dtNavMesh;
class dtNavMeshQuery;

namespace nw::nav {

class NavMeshDetour final : public NavMesh {
public:
    // Largest path corridor (polygons) and corner count one query returns; longer paths come back
    // partial. Sized well past a level-sized mesh.
    static constexpr int kMaxPathPolys = 1024;
    static constexpr int kMaxCorners = 256;
    static constexpr int kMaxSearchNodes = 4096;

    // Takes ownership of tile data made by dtCreateNavMeshData, also on failure.
    static std::unique_ptr<NavMeshDetour> Create(unsigned char* tileData, int tileDataSize,
                                                 const NavMeshBuildSettings& settings, std::string* error);
    ~NavMeshDetour() override;
    NavMeshDetour(const NavMeshDetour&) = delete;
    NavMeshDetour& operator=(const NavMeshDetour&) = delete;

    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const override;
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const override;
    float PathLengthLowerBound(Vector3 source, Vector3 target, int areaMask) const override;
    bool CalculatePathWithin(Vector3 source, Vector3 target, int areaMask, float maxLength,
                             NavMeshPath& path) const override;
    float CompletePathLengthWithin(Vector3 source, Vector3 target, int areaMask, float maxLength) const override;
    void SetObstacleArea(const NavObstacleVolume& volume, int area) override;

    // Engine-side access to the Detour mesh, for tools and benchmarks.
    const dtNavMesh& Raw() const { return *mesh_; }
    int PolygonCount() const;

private:
    struct Scratch;
    NavMeshDetour();
    // The path between two ends already found on the mesh (the filter set for them).
    bool PlanBetween(unsigned int startRef, const float* startOnMesh, unsigned int endRef, float* endOnMesh,
                     NavMeshPath& path) const;
    // The same plan left in the scratch corners: their count (0 for no path) and whether the walk
    // stops short of the target.
    int PlanCorners(unsigned int startRef, const float* startOnMesh, unsigned int endRef, float* endOnMesh,
                    bool& partial) const;

    dtNavMesh* mesh_ = nullptr;
    // Queries mutate the search state, so const queries go through these; main thread only
    // (dtNavMeshQuery is not thread-safe).
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<Scratch> scratch_;
    float endpointExtents_[3] = {};
};

}  // namespace nw::nav
