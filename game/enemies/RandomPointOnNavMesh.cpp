/*
 * Keeps an agent walking between random mesh points. Enabling the component picks the first
 * destination; from then on Update compares the position with point_ and, on arrival, asks
 * SetAgentTarget for the next one. RandomPoint does the search, and point_ is what ties the choice
 * of a destination to the arrival test.
 */
#include "enemies/RandomPointOnNavMesh.h"

#include "nw/Log.h"
#include "nw/Random.h"

#include <limits>

void RandomPointOnNavMesh::Bind(nw::ClassBuilder<RandomPointOnNavMesh>& b) {
    b.Field("range", &RandomPointOnNavMesh::range)
        .Field("maximumTriesToFindPoint", &RandomPointOnNavMesh::maximumTriesToFindPoint)
        .Field("destinationReachedTreshold", &RandomPointOnNavMesh::destinationReachedTreshold)
        .Property("playerTransform", &RandomPointOnNavMesh::playerTransform)
        .Property("agent", &RandomPointOnNavMesh::agent)
        .Property("point", &RandomPointOnNavMesh::point)
        .Property("TargetAssighn", &RandomPointOnNavMesh::TargetAssighn)
        .Method("SetAgentTarget", &RandomPointOnNavMesh::SetAgentTarget)
        .Method("CheckDestinationReached", &RandomPointOnNavMesh::CheckDestinationReached)
        .Method("SetActivePlayer", &RandomPointOnNavMesh::SetActivePlayer);
}
NW_REGISTER(RandomPointOnNavMesh)

namespace {
// The search distance the walker asks for: -1, meaning no limit. The mesh takes any negative
// distance as "nothing is that close", so the walker says "no limit" in the mesh's own terms.
constexpr float kSearchDistance = -1.0f;
float MeshSearchDistance(float distance) {
    return distance < 0 ? std::numeric_limits<float>::infinity() : distance;
}
}  // namespace

void RandomPointOnNavMesh::OnEnable() {
    agent_ = GetComponent<nw::NavMeshAgent>();
    SetAgentTarget();
}

void RandomPointOnNavMesh::Update() {
    // Until a search has succeeded, point_ is no real destination, so arrival isn't tested. The
    // flag is never lowered again after the first success.
    if (TargetAssighn_) CheckDestinationReached();
}

void RandomPointOnNavMesh::SetAgentTarget() {
    // A miss leaves the zero vector in point but keeps the agent's destination and the flag.
    if (!RandomPoint(point_)) return;
    TargetAssighn_ = true;
    if (agent_) agent_->SetDestination(point_);
    nw::Log::Info("Random Point on navmesh---_" + fmt::format("({:.2f}, {:.2f}, {:.2f})", point_.x, point_.y, point_.z));
}

bool RandomPointOnNavMesh::RandomPoint(nw::Vector3& result) {
    for (int tries = 0; static_cast<float>(tries) < maximumTriesToFindPoint; ++tries) {
        // Each try draws a new point in a ball around the walker's current position, so the area
        // it roams moves along with it. With range 30 the raw point is at most 30 units away, but
        // the mesh point nearest to it may be farther, since the search distance is unlimited.
        nw::Vector3 p = transform().position() + nw::Random::insideUnitSphere() * range;
        nw::NavMeshHit hit;
        if (nw::NavMeshQueries::SamplePosition(p, hit, MeshSearchDistance(kSearchDistance), nw::AllAreas)) {
            result = hit.position;
            return true;
        }
    }
    result = nw::Vector3::Zero();
    return false;
}

void RandomPointOnNavMesh::CheckDestinationReached() {
    if (nw::Vector3::Distance(transform().position(), point_) < destinationReachedTreshold) {
        nw::Log::Info("Destination reached");
        SetAgentTarget();
    }
}

void RandomPointOnNavMesh::SetActivePlayer(nw::Ref<nw::Transform> newPlayer) {
    playerTransform_ = newPlayer;
    transform().SetParent(newPlayer.Get());
    // Must follow SetParent: a local position of zero means the new parent's origin only once the
    // parent is set.
    transform().SetLocalPosition(nw::Vector3::Zero());
}
