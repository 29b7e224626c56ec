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
#include "engine/core/Engine.h"
#include "platform/Physics.h"

#include <cstdint>
#include <vector>

namespace nw {

class PhysicsWorld final : public FrameService {
public:
    // The current engine's world; null when no engine runs.
    static PhysicsWorld* Current();

    void Add(Collider* c);
    void Remove(Collider* c);

    void PhysicsStep() override { Step(); }
    void Step();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers) const;
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers) const;

    bool queriesHitTriggers = false;

    size_t colliderCount() const { return colliders_.size(); }
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Entry {
        Collider* collider;
        WorldShape shape;
        Bounds bounds;
        uint64_t serial;
        bool trigger;
        bool body;  // has a rigid body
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
    void Gather();
    void FindPairs(std::vector<Contact>& out);
    void TestPair(uint32_t i, uint32_t j, std::vector<Contact>& out) const;
    void Report(const Contact& c, Phase phase);
    static void Send(Collider& self, Collider& other, bool trigger, Phase phase, Vector3 point);

    std::vector<Collider*> colliders_;
    uint64_t nextSerial_ = 1;
    std::vector<Entry> entries_;
    // Broad-phase grid, kept between steps so a step allocates nothing once warmed up.
    struct Span { int32_t x0, y0, z0, x1, y1, z1; };
    struct CellItem { uint32_t entry; int32_t next; };
    std::vector<Span> spans_;
    std::vector<uint64_t> cellKeys_;
    std::vector<int32_t> cellHeads_;
    std::vector<CellItem> cellItems_;
    std::vector<uint32_t> large_;
    std::vector<Contact> contacts_;  // sorted
    std::vector<Contact> found_;
};

}  // namespace nw
