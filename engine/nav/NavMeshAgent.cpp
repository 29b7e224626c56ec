#include "engine/nav/NavigationService.h"
#include "nw/Mathf.h"
#include "nw/Quaternion.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <cmath>
#include <limits>

namespace nw {

namespace {
// How far from the mesh an agent's object may stand and still be put onto it.
constexpr float kPlacementDistance = 1.0f;
// Closer than this to the stopping point counts as arrived.
constexpr float kArriveEpsilon = 1e-3f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavMeshAgent::Bind(ClassBuilder<NavMeshAgent>& b) {
    b.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Property("destination", &NavMeshAgent::destination)
        .Property("hasPath", &NavMeshAgent::hasPath)
        .Property("pathPending", &NavMeshAgent::pathPending)
        .Property("remainingDistance", &NavMeshAgent::remainingDistance)
        .Property("pathStatus", &NavMeshAgent::pathStatus)
        .Property("velocity", &NavMeshAgent::velocity)
        .Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh)
        .Method("SetDestination", &NavMeshAgent::SetDestination)
        .Method("Warp", &NavMeshAgent::Warp)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}
NW_REGISTER(NavMeshAgent)

NavMeshAgent::~NavMeshAgent() {
    if (navSlot >= 0)
        if (auto* s = nav::NavigationService::Current()) s->RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
    if (auto* s = nav::NavigationService::Current()) s->AddAgent(this);
    placedOn_ = 0;  // find the mesh at the next use: the surfaces may not be enabled yet
    onMesh_ = false;
    position_ = transform().position();
    written_ = position_;
    if (destination_ == Vector3{}) destination_ = position_;
}

void NavMeshAgent::OnDisable() {
    if (auto* s = nav::NavigationService::Current()) s->RemoveAgent(this);
    // destination_ is kept, but without corners the agent stands still when enabled again.
    path_.ClearCorners();
    nextCorner_ = 0;
    velocity_ = {};
    onMesh_ = false;
    placedOn_ = 0;
}

// Puts the agent onto the mesh where its object stands (again after a rebuild or an outside move).
bool NavMeshAgent::Place() {
    if (!isActiveAndEnabled()) return false;
    auto* service = nav::NavigationService::Current();
    if (!service) return false;
    const NavMesh* mesh = service->Mesh();
    const Vector3 at = transform().position();
    const bool moved = !(at == written_);
    if (placedOn_ == service->generation() && !moved) return onMesh_;
    const bool hadPath = hasPath();
    placedOn_ = service->generation();
    NavMeshHit hit;
    onMesh_ = mesh && mesh->SamplePosition(at, hit, Mathf::Max(kPlacementDistance, height * 0.5f), areaMask);
    position_ = onMesh_ ? hit.position : at;
    if (onMesh_ && !(position_ == at)) transform().SetPosition(position_);
    // What the transform holds, not what was asked: under a moved or turned parent the two differ
    // by a rounding, and the agent would count that as an outside move and place itself for ever.
    written_ = transform().position();
    if (hadPath) {
        // Keep walking to the same place from wherever the agent now stands.
        if (!onMesh_) path_.ClearCorners();
        else SetDestination(destination_);
    }
    return onMesh_;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Place()) return false;
    // Stored before planning, so it names the new target even when no path is found.
    destination_ = target;
    NavMeshPath planned;
    if (!Finite(target) || !NavMeshQueries::CalculatePath(position_, target, areaMask, planned) ||
        planned.corners.empty()) {
        path_.ClearCorners();
        nextCorner_ = 0;
        return false;
    }
    path_ = std::move(planned);
    // Corner 0 is where the path starts, so walking begins with corner 1. A path of one corner is
    // already at its end.
    nextCorner_ = 1;
    return true;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    if (!isActiveAndEnabled()) {
        path.ClearCorners();
        return false;
    }
    // Asking can move the object: Place may snap it onto the mesh and replan the agent's own path,
    // hence the cast in a const method.
    const_cast<NavMeshAgent*>(this)->Place();
    if (!onMesh_) {
        path.ClearCorners();
        return false;
    }
    return NavMeshQueries::CalculatePath(position_, target, areaMask, path);
}

float NavMeshAgent::PathLengthLowerBound(Vector3 target) const {
    // Infinity is the answer when there is no mesh to measure on, so a caller comparing distances
    // ranks the target last.
    constexpr float none = std::numeric_limits<float>::infinity();
    // Placed as CalculatePath places it, so asking first changes nothing about what it answers.
    if (!isActiveAndEnabled()) return none;
    const_cast<NavMeshAgent*>(this)->Place();
    if (!onMesh_) return none;
    const NavMesh* mesh = NavMeshQueries::Current();
    return mesh ? mesh->PathLengthLowerBound(position_, target, areaMask) : none;
}

bool NavMeshAgent::CalculatePathWithin(Vector3 target, float maxLength, NavMeshPath& path) const {
    path.ClearCorners();
    if (!isActiveAndEnabled()) return false;
    const_cast<NavMeshAgent*>(this)->Place();
    if (!onMesh_) return false;
    const NavMesh* mesh = NavMeshQueries::Current();
    return mesh && mesh->CalculatePathWithin(position_, target, areaMask, maxLength, path);
}

float NavMeshAgent::CompletePathLengthWithin(Vector3 target, float maxLength) const {
    constexpr float none = std::numeric_limits<float>::infinity();
    if (!isActiveAndEnabled()) return none;
    const_cast<NavMeshAgent*>(this)->Place();
    if (!onMesh_) return none;
    const NavMesh* mesh = NavMeshQueries::Current();
    return mesh ? mesh->CompletePathLengthWithin(position_, target, areaMask, maxLength) : none;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    // Place goes first because after a rebuild it may replan to the old destination, which would
    // overwrite the path given here.
    if (!Place() || path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
    path_ = path;
    nextCorner_ = 1;
    destination_ = path.corners.back();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (path_.corners.empty()) return 0;
    float d = 0;
    Vector3 at = position_;
    // Measured along the corners left: from the origin by (3, 0, 0) to (3, 0, 4) it is 3 + 4 = 7.
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        d += Vector3::Distance(at, path_.corners[i]);
        at = path_.corners[i];
    }
    return d;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    p.status = path_.status;
    if (path_.corners.empty()) return p;
    p.corners.push_back(position_);
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) p.corners.push_back(path_.corners[i]);
    return p;
}

Vector3 NavMeshAgent::steeringTarget() const {
    return nextCorner_ < path_.corners.size() ? path_.corners[nextCorner_] : position_;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Finite(position)) return false;
    path_.ClearCorners();
    nextCorner_ = 0;
    velocity_ = {};
    transform().SetPosition(position);
    // With the agent disabled only the object moves; OnEnable resets the placement later.
    if (!isActiveAndEnabled()) return true;
    placedOn_ = 0;
    written_ = position;
    return Place();
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    nextCorner_ = 0;
    velocity_ = {};
}

// Keeps the path, unlike ResetPath, so the agent can walk on once isStopped is cleared.
void NavMeshAgent::Stop() { velocity_ = {}; }

void NavMeshAgent::StepAgent(float dt) {
    if (!Place() || path_.corners.empty() || isStopped || dt <= 0) {
        Stop();
        return;
    }
    const float remaining = remainingDistance();
    // Aim a hair inside the stopping distance: braking only approaches the stop point, and an
    // agent parked just outside it would never count as arrived (distance <= stoppingDistance).
    const float toStop = remaining - Mathf::Max(stoppingDistance - kArriveEpsilon, 0.0f);
    if (toStop <= kArriveEpsilon * 0.5f) {
        Stop();
        return;
    }
    // Speed up (or brake) at `acceleration`; without braking the agent runs into its stop point.
    float current = velocity_.Magnitude();
    float wanted = Mathf::Max(speed, 0.0f);
    if (autoBraking && acceleration > 0) wanted = Mathf::Min(wanted, std::sqrt(2 * acceleration * toStop));
    current = acceleration > 0 ? Mathf::MoveTowards(current, wanted, acceleration * dt) : wanted;
    float travel = Mathf::Min(current * dt, toStop);
    if (travel <= 0) {
        Stop();
        return;
    }
    const Vector3 start = position_;
    Vector3 heading{};
    while (travel > 0 && nextCorner_ < path_.corners.size()) {
        const Vector3 corner = path_.corners[nextCorner_];
        const Vector3 leg = corner - position_;
        const float legLength = leg.Magnitude();
        if (legLength <= travel) {
            position_ = corner;
            travel -= legLength;
            ++nextCorner_;
            if (legLength > 0) heading = leg;
        } else {
            heading = leg;
            position_ = position_ + leg * (travel / legLength);
            travel = 0;
        }
    }
    if (nextCorner_ >= path_.corners.size()) nextCorner_ = path_.corners.size();  // at the path's end
    velocity_ = heading.SqrMagnitude() > 0 ? heading.Normalized() * current : Vector3{};
    transform().SetPosition(position_);
    written_ = transform().position();
    if (updateRotation) {
        Vector3 flat{position_.x - start.x, 0, position_.z - start.z};
        if (flat.SqrMagnitude() > 1e-10f) {
            Quaternion want = Quaternion::LookRotation(flat.Normalized());
            transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), want, angularSpeed * dt));
        }
    }
}

}  // namespace nw
