#pragma once
// A creature that heads for a new random place around itself every wanderTimer seconds, arrived
// or not.
#include "nw/Component.h"
#include "nw/NavAgent.h"
#include "nw/Vector.h"

class WanderingAI : public nw::Component {
    NW_COMPONENT(WanderingAI, nw::Component)
public:
    static void Bind(nw::ClassBuilder<WanderingAI>& b);

    float wanderRadius = 0;
    float wanderTimer = 0;

    // A point of the mesh near a random point within dist of origin. A failed sample is not
    // tested: its position (at infinity) comes back all the same.
    nw::Vector3 RandomNavSphere(nw::Vector3 origin, float dist, int layermask);

    nw::Ref<nw::NavMeshAgent> agent() const { return agent_; }
    float timer() const { return timer_; }

    void OnEnable() override;
    void Update() override;

private:
    nw::Ref<nw::NavMeshAgent> agent_;
    float timer_ = 0;
};
