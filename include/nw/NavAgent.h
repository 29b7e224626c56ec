#pragma once
// Navigation agents and the level's navigation mesh.
//
// A NavMeshAgent walks its object along a path on the current level's mesh: SetDestination plans
// the path at once (pathPending is never true here) and the frame loop's agent step moves the
// object along the path's corners at `speed`, braking to a stop within `stoppingDistance` of the
// path's end. A NavMeshSurface holds the walkable geometry the level's mesh is built from.
// NavMeshQueries answers path and sampling queries against that mesh from anywhere.
#include "nw/Component.h"
#include "nw/Navigation.h"
#include "nw/Vector.h"

#include <cstdint>
#include <vector>

namespace nw {

class NavMeshAgent : public Component {
    NW_COMPONENT(NavMeshAgent, Component)
public:
    static void Bind(ClassBuilder<NavMeshAgent>& b);
    ~NavMeshAgent() override;

    // Top speed along the path (units per second), turn rate (degrees per second) and how fast the
    // speed changes (units per second squared).
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    // The agent stops once the path's end is this close (straight-line, along the path).
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // Areas the agent may plan through (one bit per area, AllAreas for every one).
    int areaMask = AllAreas;
    // Slows down before the path's end instead of overshooting it.
    bool autoBraking = true;
    // Keeps the path but stops moving while set.
    bool isStopped = false;
    // Turns the object to face its direction of travel.
    bool updateRotation = true;

    // Plans a path from the agent's position to target and starts walking it. False, with no path
    // and pathStatus PathInvalid, when the agent is disabled or off the mesh, the target is not
    // finite or no path can be made. A partial path is walked to its end (true, PathPartial).
    bool SetDestination(Vector3 target);
    // The last destination asked for (the agent's position before any).
    Vector3 destination() const { return destination_; }
    // Plans a path from the agent to target without following it. Same results as
    // NavMeshQueries::CalculatePath with the agent's area mask; false while disabled.
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;
    // No complete path CalculatePath(target) makes is shorter than this (NavMesh::
    // PathLengthLowerBound from the agent); positive infinity where it would make none. Much
    // cheaper than planning the path.
    float PathLengthLowerBound(Vector3 target) const;
    // CalculatePath(target) where a complete path could be at most maxLength long (NavMesh::
    // CalculatePathWithin from the agent): asking the bound and then the path, in one.
    bool CalculatePathWithin(Vector3 target, float maxLength, NavMeshPath& path) const;
    // The walking length of the complete path CalculatePathWithin(target, maxLength) makes;
    // positive infinity where it makes none or a partial one (NavMesh::CompletePathLengthWithin).
    float CompletePathLengthWithin(Vector3 target, float maxLength) const;
    // Follows a path made elsewhere (false for an invalid or empty one, or a disabled agent).
    bool SetPath(const NavMeshPath& path);

    bool hasPath() const { return !path_.corners.empty(); }
    bool pathPending() const { return false; }
    // Walking distance left along the path's corners; 0 without a path.
    float remainingDistance() const;
    NavMeshPathStatus pathStatus() const { return path_.status; }
    // The path being walked; its first corner is the agent's current position.
    NavMeshPath path() const;
    // The corner the agent is heading for (its position without a path).
    Vector3 steeringTarget() const;
    Vector3 velocity() const { return velocity_; }
    // Where the agent stands on the mesh (the object's position while off the mesh).
    Vector3 nextPosition() const { return position_; }

    // Teleports the agent (and its object) to position. Works while disabled too: then only the
    // object moves, and the agent finds the mesh again when enabled. Clears the path. Returns
    // whether the agent now stands on the mesh (true while disabled).
    bool Warp(Vector3 position);
    // Forgets the path; the agent stands still.
    void ResetPath();
    // Enabled, active and standing on the mesh.
    bool isOnNavMesh() const { return onMesh_; }

    void OnEnable() override;
    void OnDisable() override;

    // Agent step bookkeeping (engine use).
    void StepAgent(float dt);
    int32_t navSlot = -1;

private:
    bool Place();
    void Stop();
    NavMeshPath path_;  // corners still ahead; corners[0] is where the agent stood when planned
    size_t nextCorner_ = 0;
    Vector3 destination_{};
    Vector3 position_{};
    Vector3 velocity_{};
    Vector3 written_{};       // where the agent last put its object, to notice outside moves
    uint32_t placedOn_ = 0;  // mesh generation the agent was placed on (0: not placed)
    bool onMesh_ = false;
};

// A box of floor: its top face is walkable (or, with area NotWalkableArea, blocks agents).
struct NavMeshBox {
    NW_STRUCT(NavMeshBox)
    Vector3 center{};
    Vector3 size{1, 1, 1};
    int area = WalkableArea;
    static void Bind(ClassBuilder<NavMeshBox>& b);
};

// Walkable geometry of a level, in the surface object's local space. Every enabled surface of the
// loaded scenes goes into one mesh, built with the first surface's settings.
class NavMeshSurface : public Component {
    NW_COMPONENT(NavMeshSurface, Component)
public:
    static void Bind(ClassBuilder<NavMeshSurface>& b);
    ~NavMeshSurface() override;

    // Triangles: index triples into vertices, corners clockwise seen from above for a floor.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // Boxes of floor, each adding its top face (and its sides, so walls block).
    std::vector<NavMeshBox> boxes;

    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    // This surface's geometry in world space.
    NavGeometry WorldGeometry() const;
    NavMeshBuildSettings BuildSettings() const;

    void OnEnable() override;
    void OnDisable() override;
};

// A box whose floor leaves the mesh while it blocks (a closed door, say). The level's mesh gives the
// floor under every enabled obstacle polygons of its own, so blocking and unblocking only switches
// those polygons' area and needs no rebuild; enabling, disabling or moving an obstacle does rebuild.
class NavMeshObstacle : public Component {
    NW_COMPONENT(NavMeshObstacle, Component)
public:
    static void Bind(ClassBuilder<NavMeshObstacle>& b);
    ~NavMeshObstacle() override;

    // The box, in the object's local space.
    Vector3 center{};
    Vector3 size{1, 1, 1};

    // While blocking, the floor under the box counts as `area`: NotWalkableArea keeps every agent
    // and query out; another area keeps out the agents whose mask leaves it out.
    bool blocking() const { return blocking_; }
    int area() const { return area_; }
    void SetBlocking(bool blocking);
    void SetArea(int area);

    void OnEnable() override;
    void OnDisable() override;

    // The box in the world as the current mesh was built with it (engine use).
    NavObstacleVolume WorldVolume() const;
    NavObstacleVolume builtVolume{};

private:
    bool blocking_ = true;
    int area_ = NotWalkableArea;
};

// Queries against the current level's mesh (built from the loaded scenes' surfaces). Without a
// mesh every query misses as NavMesh describes: no corners and PathInvalid; no hit at infinity.
namespace NavMeshQueries {
bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
// The current mesh, built now if the surfaces changed; null when there is none.
const NavMesh* Current();
// Rebuilds the mesh from the enabled surfaces at the next query (after editing a surface's
// geometry from code).
void MarkDirty();
}  // namespace NavMeshQueries

}  // namespace nw
