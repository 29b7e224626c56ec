#pragma once
// The navigation mesh: path queries with corners and status, and nearest-point sampling.
// Positions are world units, y up. The mesh surface sits up to one cellHeight above the floors it
// was built from, as voxelisation rounds heights up.
#include "nw/Vector.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace nw {

// Area indices run 0..15 and an area mask has one bit per index; AllAreas sets every bit.
// Index 0 is the default walkable area; triangles of NotWalkableArea block agents but are never
// walked on, and no mask lets a path through floor switched to it. Mask bits above 15 match nothing.
constexpr int NavAreaCount = 16;
constexpr int AllAreas = -1;
constexpr std::uint8_t WalkableArea = 0;
constexpr std::uint8_t NotWalkableArea = 1;

struct NavMeshBuildSettings {
    // Voxel size: horizontal and vertical (world units).
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // The agent the mesh is built for: it keeps agentRadius from walls and ledges, needs
    // agentHeight of head room, steps up agentMaxClimb and walks slopes up to agentMaxSlope degrees.
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // Islands smaller than minRegionArea (square world units) are dropped; regions smaller than
    // mergeRegionArea are merged into a neighbour.
    float minRegionArea = 2.0f;
    float mergeRegionArea = 16.0f;
    // Outline simplification: longest polygon edge along a wall and largest deviation (world units).
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    int maxVertsPerPoly = 6;  // 3..6
    // Height detail: sample spacing and largest height error (world units); spacing 0 turns it off.
    float detailSampleDistance = 1.2f;
    float detailSampleMaxError = 0.1f;
    // How far a path query's start and end may lie from the mesh (horizontally and vertically)
    // and still be moved onto it.
    float pathEndpointSearchRadius = 1.0f;
    float pathEndpointSearchHeight = 2.0f;
};

// A box standing on the floor, seen from above as a convex quad. The floor inside it is built into
// polygons of its own, so their area can be switched later without a rebuild (a door way).
struct NavObstacleVolume {
    Vector3 corners[4];  // the footprint, in order round the quad; heights are ignored
    float minY = 0;
    float maxY = 0;
};

// Walkable geometry of a level. Triangles are index triples; a floor faces up when its corners run
// clockwise seen from above (the engine's front-face winding).
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<std::uint8_t> areas;  // one per triangle, or empty for all WalkableArea
    std::vector<NavObstacleVolume> obstacles;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshPath {
public:
    // Start, turning points and end, in walking order. CalculatePath overwrites both fields.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    // An emptied path is no path at all.
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    int mask = 0;  // area mask of the polygon found (one bit)
    bool hit = false;
};

// Queries are answered on the main thread only: a mesh reuses one set of search buffers.
class NavMesh {
public:
    virtual ~NavMesh() = default;

    // Plans a path from source to target through the areas in areaMask. A target that cannot be
    // reached gives a partial path to the reachable point nearest to it (status PathPartial, true).
    // Returns false, with no corners and status PathInvalid, when no path could be made at all:
    // source or target farther from the mesh than the endpoint search box, or no area allowed.
    virtual bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const = 0;

    // Finds the point of the mesh nearest to source, within maxDistance and areaMask. On a miss
    // (nothing that close, a negative or NaN distance, a non-finite source) hit.hit is false,
    // hit.position and hit.distance are positive infinity and false is returned.
    // hit.normal is left zero: sampling finds no surface edge.
    virtual bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const = 0;

    // A length no complete path of CalculatePath(source, target, areaMask) falls short of, found
    // without planning one: about the distance along the ground between the points where the path
    // would start and end on the mesh. Positive infinity when CalculatePath would make no path
    // for want of an endpoint. A mesh that cannot tell says 0.
    virtual float PathLengthLowerBound(Vector3 source, Vector3 target, int areaMask) const {
        (void)source, (void)target, (void)areaMask;
        return 0;
    }

    // CalculatePath where a complete path could be at most maxLength long: where the lower bound
    // above already exceeds maxLength, no path is planned and false is returned with no corners.
    // The same answers as asking the two in turn, for the price of finding the ends once.
    virtual bool CalculatePathWithin(Vector3 source, Vector3 target, int areaMask, float maxLength,
                                     NavMeshPath& path) const {
        if (PathLengthLowerBound(source, target, areaMask) > maxLength) {
            path.ClearCorners();
            return false;
        }
        return CalculatePath(source, target, areaMask, path);
    }

    // The walking length of the complete path CalculatePathWithin(source, target, areaMask,
    // maxLength) makes (its corners' distances summed in order); positive infinity where it makes
    // none or only a partial one. Asked every frame by a hunter, so a mesh may answer without
    // handing the corners out.
    virtual float CompletePathLengthWithin(Vector3 source, Vector3 target, int areaMask, float maxLength) const {
        NavMeshPath path;
        if (!CalculatePathWithin(source, target, areaMask, maxLength, path) ||
            path.status != NavMeshPathStatus::PathComplete)
            return std::numeric_limits<float>::infinity();
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        return length;
    }

    // Gives the floor the mesh built inside an obstacle volume of its geometry the area `area`, or
    // its own area again for kBuiltArea. Volumes the mesh was not built with change nothing.
    static constexpr int kBuiltArea = -1;
    virtual void SetObstacleArea(const NavObstacleVolume& volume, int area) { (void)volume, (void)area; }
};

// Builds a mesh from walkable geometry. Safe to call on a background thread (the result is then
// handed over to the main thread). Returns null and sets *error (when given) to one line naming
// what is wrong for bad geometry or settings, or when nothing walkable is left.
std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                      std::string* error);

}  // namespace nw
