#pragma once
// The physics service: keeps the enabled colliders, and at each physics step finds the touching
// pairs (a uniform grid sized to the colliders, then exact shape tests) and reports
// trigger and collision enter, stay and exit to the components on both objects.
//
// Report order within a step is fixed: every exit, then every enter, then every stay; within each,
// pairs in the order their colliders first entered the world. A collider that is disabled, or
// whose object is deactivated or marked for destruction, leaves its contacts with an exit at the
// next step (an object marked for destruction hears none itself); one already deleted takes its
// contacts with it silently, as there is nothing left to name.
//
// Shapes and grid cells are kept between steps. A step recomputes only the colliders that changed
// (enabled, moved with their transform or one above it, their rigid body added or gone) and tests
// only their pairs; the contacts among the others carry over. A step's cost follows what moves,
// not the walls.
#include "engine/core/Engine.h"
#include "nw/Physics.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace nw {

class PhysicsWorld final : public FrameService {
public:
    // The current engine's world; null when no engine runs.
    static PhysicsWorld* Current();
    ~PhysicsWorld() override;

    void Add(Collider* c);
    void Remove(Collider* c);
    // The collider's shape, trigger flag or rigid body may have changed: it is read again at the
    // next step. Transforms and rigid bodies say so by themselves; code that changes a
    // collider's fields while it is enabled calls this (Collider::FieldsChanged).
    void MarkChanged(Collider* c);
    // Every collider on this object and below it.
    void MarkChangedBelow(Transform& t);

    void PhysicsStep() override { Step(); }
    void Step();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers) const;
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers) const;

    bool queriesHitTriggers = false;

    size_t colliderCount() const { return live_; }
    size_t contactCount() const { return contacts_.size(); }
    // Colliders whose shape was computed again at the last step (the moving ones).
    size_t recomputedLastStep() const { return changed_.size(); }

private:
    struct Span { int32_t x0, y0, z0, x1, y1, z1; };
    // One per slot; a collider keeps its slot while it is in the world (Collider::physicsSlot).
    struct Entry {
        Collider* collider = nullptr;  // null: a free slot
        WorldShape shape;
        Bounds bounds;
        uint64_t serial = 0;
        Ref<Rigidbody> body;
        bool trigger = false;
        bool hasBody = false;
        bool queued = false;  // in changes_
        bool placed = false;  // in the grid (cells or large_)
        bool large = false;
        bool huge = false;  // large, and too big for the coarse cells too
        uint32_t changedAt = 0;  // the step that last recomputed it
        Span span{};
    };
    struct Contact {
        uint64_t key;  // lower serial << 32 | higher serial
        bool trigger;
        Ref<Collider> a, b;  // a has the lower serial
        Vector3 point;
        bool operator<(const Contact& o) const { return key != o.key ? key < o.key : trigger < o.trigger; }
    };
    enum class Phase { Enter, Stay, Exit };

    bool Queryable(const Collider* c, int layerMask, QueryTriggerInteraction triggers) const;
    // Queries: the colliders a ray segment or a box may touch (every one before the first step),
    // each once, and a collider's shape as of now (kept from the last step unless it changed since).
    void RayCandidates(Vector3 origin, Vector3 direction, float maxDistance) const;
    // One grid's cells along the ray: the fine one, or the coarse one of the large colliders.
    void RayCells(bool coarse, Vector3 origin, Vector3 direction, float maxDistance) const;
    static int32_t CoarseOf(int32_t fine);
    static Span CoarseSpan(const Span& fine);
    void BoxCandidates(Vector3 lo, Vector3 hi) const;
    void AddCandidate(uint32_t slot) const;
    void AddUngridded() const;
    const WorldShape& ShapeNow(const Entry& e, WorldShape& scratch) const;
    bool RayMayMeet(const Entry& e, Vector3 origin, Vector3 direction, float maxDistance) const;
    void Recompute(uint32_t slot);
    void Place(uint32_t slot);
    void Unplace(uint32_t slot);
    void RebuildGrid();
    void FindPairs(std::vector<Contact>& out);
    void TestCandidates(uint32_t i, std::vector<Contact>& out);
    void TestPair(uint32_t i, uint32_t j, std::vector<Contact>& out) const;
    void Report(const Contact& c, Phase phase);
    void Send(Collider& self, Collider& other, bool trigger, Phase phase, Vector3 point);
    Rigidbody* BodyOf(const Collider& c) const;
    static uint64_t CellKey(int32_t x, int32_t y, int32_t z);
    int32_t Coord(float v) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    size_t live_ = 0;
    uint64_t nextSerial_ = 1;
    uint32_t stepCount_ = 0;
    // Slots to read again at the next step, and those read again at this one.
    std::vector<uint32_t> changes_, changed_;
    // Slots whose rigid body may go away (a removed Rigidbody says nothing).
    std::vector<uint32_t> bodied_;
    // Broad phase: a uniform grid that only the changed colliders update. Colliders too big for
    // it (floors, long walls) are in large_ and meet every changed collider.
    float cellSize_ = 0, invCell_ = 0;
    size_t builtFor_ = 0;  // live colliders when the cell size was chosen
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
    std::vector<uint32_t> large_;
    // For queries, the large colliders sit in cells kCoarse times as big; the few too big even for
    // those (a level's floor) are in huge_ and meet every query.
    static constexpr int32_t kCoarse = 8;
    std::unordered_map<uint64_t, std::vector<uint32_t>> coarse_;
    std::vector<uint32_t> huge_;
    int32_t coarseLo_[3] = {0, 0, 0}, coarseHi_[3] = {-1, -1, -1};
    std::vector<uint32_t> testedBy_;  // per slot: the last candidate search that met it
    int32_t occupiedLo_[3] = {0, 0, 0}, occupiedHi_[3] = {-1, -1, -1};  // cells holding small colliders
    mutable std::vector<uint32_t> queriedBy_;  // per slot: the last query that met it
    mutable uint32_t queryStamp_ = 0;
    mutable std::vector<uint32_t> candidates_;
    uint32_t searchStamp_ = 0;
    std::vector<Contact> contacts_;  // sorted
    std::vector<Contact> found_;
    std::vector<Contact> exits_, enters_, stays_;
    std::vector<Ref<Component>> receivers_;  // Send's list of the components to tell
};

}  // namespace nw
