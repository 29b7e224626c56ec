#pragma once
// The bot's ways about the level: walks on the walkable mesh (as a player who knows the house
// would find them), distances on the ground and the doors' state as the player sees it.
#include "world/Door.h"
#include "world/OpenDoor.h"
#include "nw/NavAgent.h"
#include "nw/Navigation.h"
#include "nw/SceneObject.h"
#include "nw/Vector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace nw::bot {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline float Ground(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

inline float Length(const std::vector<Vector3>& corners) {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += (corners[i] - corners[i - 1]).Magnitude();
    return sum;
}

// The walk from a to b on the mesh; infinity when there is none to the very end.
inline float WalkLength(Vector3 a, Vector3 b, std::vector<Vector3>* corners = nullptr) {
    NavMeshPath path;
    if (!NavMeshQueries::CalculatePath(a, b, AllAreas, path) || path.status != NavMeshPathStatus::PathComplete)
        return kInfinity;
    if (corners) *corners = path.corners;
    return Length(path.corners);
}

// How near the polyline comes to a point, on the ground, over its first `within` metres.
inline float NearestOnGround(const std::vector<Vector3>& line, Vector3 p, float within = kInfinity) {
    float best = kInfinity, walked = 0;
    for (size_t i = 0; i + 1 < line.size() && walked <= within; ++i) {
        const Vector2 a{line[i].x, line[i].z}, b{line[i + 1].x, line[i + 1].z}, q{p.x, p.z};
        const Vector2 ab = b - a;
        const float len2 = ab.SqrMagnitude();
        const float t = len2 > 0 ? std::clamp(Vector2::Dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vector2::Distance(a + ab * t, q));
        walked += std::sqrt(len2);
    }
    if (line.size() == 1) best = Vector2::Distance({line[0].x, line[0].z}, {p.x, p.z});
    return best;
}

// Whether the object is a door that stands closed, as the player sees it.
inline bool DoorClosed(const SceneObject* o) {
    if (!o) return false;
    if (const Door* door = o->GetComponent<Door>()) return door->isClosed;
    if (const OpenDoor* door = o->GetComponent<OpenDoor>()) return !door->open;
    return false;
}

}  // namespace nw::bot
