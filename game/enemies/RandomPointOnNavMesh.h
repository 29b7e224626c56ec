#pragma once
// A creature (or a companion attached to the player) that walks from one random point of the mesh
// to the next, choosing the next one once it has arrived.
#include "nw/Component.h"
#include "nw/NavAgent.h"
#include "nw/Transform.h"
#include "nw/Vector.h"

class RandomPointOnNavMesh : public nw::Component {
    NW_COMPONENT(RandomPointOnNavMesh, nw::Component)
public:
    static void Bind(nw::ClassBuilder<RandomPointOnNavMesh>& b);

    float range = 30.0f;
    // Compared as a float with the try count: 2.5 gives three tries, 0 none.
    float maximumTriesToFindPoint = 5.0f;

    void SetAgentTarget();
    void CheckDestinationReached();
    // Writes the point found, or the zero vector when every try missed.
    bool RandomPoint(nw::Vector3& result);
    // Rides along with newPlayer, at its origin.
    void SetActivePlayer(nw::Ref<nw::Transform> newPlayer);

    nw::Ref<nw::Transform> playerTransform() const { return playerTransform_; }
    nw::Ref<nw::NavMeshAgent> agent() const { return agent_; }
    nw::Vector3 point() const { return point_; }
    bool TargetAssighn() const { return TargetAssighn_; }

    void OnEnable() override;
    void Update() override;

private:
    float destinationReachedTreshold = 0;  // 0 never counts as arrived
    nw::Ref<nw::Transform> playerTransform_;
    nw::Ref<nw::NavMeshAgent> agent_;
    nw::Vector3 point_{};
    bool TargetAssighn_ = false;
};
