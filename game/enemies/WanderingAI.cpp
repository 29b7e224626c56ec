/*
 * Sends an agent to a new random place on a timer. OnEnable takes the agent and fills the timer;
 * Update counts up and, when time is up, gets a destination from RandomNavSphere.
 */
#include "enemies/WanderingAI.h"

#include "nw/Random.h"
#include "nw/Time.h"
#include "nw/Transform.h"
#include "world/DoorWay.h"

void WanderingAI::Bind(nw::ClassBuilder<WanderingAI>& b) {
    b.Field("wanderRadius", &WanderingAI::wanderRadius)
        .Field("wanderTimer", &WanderingAI::wanderTimer)
        .Property("agent", &WanderingAI::agent)
        .Property("timer", &WanderingAI::timer);
}
NW_REGISTER(WanderingAI)

void WanderingAI::OnEnable() {
    agent_ = GetComponent<nw::NavMeshAgent>();
    // A wandering creature cannot open doors: closed ones are out of its paths.
    if (agent_) agent_->areaMask &= DoorWay::kCannotOpenDoors;
    timer_ = wanderTimer;  // so the first frame already picks a destination
}

void WanderingAI::Update() {
    timer_ += nw::Time::deltaTime();
    if (timer_ < wanderTimer) return;
    nw::Vector3 destination = RandomNavSphere(transform().position(), wanderRadius, -1);
    if (agent_) agent_->SetDestination(destination);
    // Starts again from zero, so time beyond wanderTimer is dropped, not carried over.
    timer_ = 0;
}

nw::Vector3 WanderingAI::RandomNavSphere(nw::Vector3 origin, float dist, int layermask) {
    nw::Vector3 p = origin + nw::Random::insideUnitSphere() * dist;
    nw::NavMeshHit hit;
    // The sample may lie up to dist from the random point, which itself lies up to dist from
    // origin: with dist 10 the result can be 20 away.
    nw::NavMeshQueries::SamplePosition(p, hit, dist, layermask);
    return hit.position;
}
