/*
 * Flattens a level's object tree and its navigation mesh into a map seen from above, where the y
 * of a Vector2 holds world z. ReadLevelMap drives the work: the mesh is read first, because the
 * floor height taken from it decides which colliders count as walls, and the door and walker
 * objects are gathered before the colliders are sorted into groups. Route, start, exit and
 * objectives come from components found by walking the tree under the root. Bounds gives the
 * extent of what was collected.
 */
#include "play/map/LevelMap.h"

#include "engine/nav/NavMeshDetour.h"
#include "play/reads/GameReads.h"
#include "enemies/KillerClown.h"
#include "guidance/QuestData.h"
#include "guidance/QuestManager.h"
#include "levels/LevelExit.h"
#include "world/Door.h"
#include "world/OpenDoor.h"
#include "nw/Class.h"
#include "nw/EventList.h"
#include "nw/FirstPersonKit.h"
#include "nw/Physics.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nw::map {
namespace {

Vector2 Ground(Vector3 p) { return {p.x, p.z}; }

// Every object of the subtree, in hierarchy order, inactive ones included.
void ForEachObject(const SceneObject& root, const std::function<void(const SceneObject&)>& visit) {
    visit(root);
    for (const Transform* child : root.transform().children())
        if (child->sceneObject() && !child->sceneObject()->IsDestroyed()) ForEachObject(*child->sceneObject(), visit);
}

// Matches through IsA against the class record of T, which is what makes the static_cast valid.
// The pointers are borrowed from the objects' own component lists, so they must not outlive the
// tree.
template <typename T> std::vector<T*> ComponentsOf(const SceneObject& root) {
    std::vector<T*> out;
    const ClassInfo& cls = ClassOf<T>();
    ForEachObject(root, [&](const SceneObject& o) {
        for (const auto& c : o.components())
            if (c->IsA(cls)) out.push_back(static_cast<T*>(c.get()));
    });
    return out;
}

// Where the referenced objects stand, in order; absent ones are skipped.
std::vector<Vector2> Positions(const std::vector<Ref<Transform>>& places) {
    std::vector<Vector2> out;
    for (const Ref<Transform>& t : places)
        if (const SceneObject* o = play::ObjectOf(t)) out.push_back(Ground(o->transform().position()));
    return out;
}

// The footprint of a collider: its world shape seen from above.
Outline Footprint(const Collider& collider) {
    const WorldShape s = collider.ComputeWorldShape();
    Outline out;
    if (s.kind == ShapeKind::Box) {
        // The convex hull of the box's corners on the ground (gift wrapping over 8 points).
        std::vector<Vector2> corners;
        const float half[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
        for (int i = 0; i < 8; ++i) {
            Vector3 p = s.center;
            // Each bit of i picks the sign along one axis: i = 5 (binary 101) is plus on axes 0
            // and 2 and minus on axis 1, so 0 to 7 cover all eight corners.
            for (int k = 0; k < 3; ++k) p = p + s.axes[k] * (((i >> k) & 1) ? half[k] : -half[k]);
            corners.push_back(Ground(p));
        }
        // The hull is built as two chains over sorted points, so this order by x, then y, is
        // required.
        std::sort(corners.begin(), corners.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
        // Twice the eight corners is room enough for both chains, including the start point that
        // is stored twice.
        std::vector<Vector2> hull(16);
        size_t k = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 1e-6f) --k;
            hull[k++] = corners[i];
        }
        // The way back starts at the last point but one, and t keeps it from popping points of the
        // first chain. Corners that coincide from above, as in an upright box, have a zero cross
        // product and drop out: a box with half sizes of 1 at the origin ends as (-1,-1), (1,-1),
        // (1,1), (-1,1).
        for (size_t i = corners.size() - 1, t = k + 1; i-- > 0;) {
            while (k >= t && cross(hull[k - 2], hull[k - 1], corners[i]) <= 1e-6f) --k;
            hull[k++] = corners[i];
        }
        // The second chain ends on the point the first began with, so the repeated one is cut off.
        hull.resize(k > 1 ? k - 1 : k);
        return hull;
    }
    // Spheres and capsules: the disc (or the stadium's bounding box) they cover.
    Vector2 a = Ground(s.kind == ShapeKind::Sphere ? s.center : s.a), b = Ground(s.kind == ShapeKind::Sphere ? s.center : s.b);
    const float r = s.radius;
    // A sphere has equal ends here, and an upright capsule's ends fall together on the ground, so
    // both become a circle of 16 points.
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < 1e-3f) {
        for (int i = 0; i < 16; ++i) {
            const float t = i * 6.2831853f / 16;
            out.push_back({a.x + r * std::cos(t), a.y + r * std::sin(t)});
        }
        return out;
    }
    // The rectangle follows the world axes: ends at (0,0) and (2,0) with radius 0.5 give x from
    // -0.5 to 2.5 and z from -0.5 to 0.5. For a capsule lying diagonally it covers more ground
    // than the capsule does.
    const float x0 = std::min(a.x, b.x) - r, x1 = std::max(a.x, b.x) + r;
    const float z0 = std::min(a.y, b.y) - r, z1 = std::max(a.y, b.y) + r;
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// The object itself counts as under a root, so a collider sitting directly on a door object
// matches too.
bool IsUnder(const SceneObject& o, const std::vector<const SceneObject*>& roots) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (std::find(roots.begin(), roots.end(), t->sceneObject()) != roots.end()) return true;
    return false;
}

// The walkable polygons and the height most of the mesh lies at.
float ReadWalkable(const NavMesh* mesh, LevelMap& map) {
    const auto* detour = dynamic_cast<const nav::NavMeshDetour*>(mesh);
    std::vector<float> heights;
    if (detour) {
        const dtNavMesh& raw = detour->Raw();
        for (int t = 0; t < raw.getMaxTiles(); ++t) {
            const dtMeshTile* tile = raw.getTile(t);
            if (!tile || !tile->header) continue;
            for (int p = 0; p < tile->header->polyCount; ++p) {
                const dtPoly& poly = tile->polys[p];
                // Off-mesh connections are links between two points, with no area to draw.
                if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
                Outline outline;
                for (int v = 0; v < poly.vertCount; ++v) {
                    // Vertices are packed as x, y, z triples: 0 and 2 make the outline, 1 is the
                    // height.
                    const float* at = &tile->verts[poly.verts[v] * 3];
                    outline.push_back({at[0], at[2]});
                    heights.push_back(at[1]);
                }
                map.walkable.push_back(std::move(outline));
            }
        }
    }
    if (heights.empty()) return 0;
    // The median keeps a few high or low polygons from shifting the floor level: heights 0, 0, 0.1
    // and 3 give 0.1, where the mean would be about 0.78. Without any vertices the floor is taken
    // as 0.
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

// The objectives in quest order: the manager's first target, then each step's new target.
void ReadObjectives(const SceneObject& root, LevelMap& map) {
    // Only the first manager found counts; if its target is absent, the list starts empty.
    for (const QuestManager* manager : ComponentsOf<QuestManager>(root)) {
        map.objectives = Positions({manager->currentQuestPosition});
        break;
    }
    // The steps' authored calls that move the target: the quest classes' own operation.
    const ClassInfo& questData = ClassOf<QuestData>(), &questManager = ClassOf<QuestManager>();
    // Steps are taken in hierarchy order and their calls in stored order, so the sequence on the
    // map follows the tree.
    for (const QuestData* step : ComponentsOf<QuestData>(root)) {
        for (const EventCall& call : step->onCompleteEvent.calls()) {
            if (!call.method || !call.cls || !call.arg || call.method->name != "UpdateQuestPosition") continue;
            if (!call.cls->IsA(questData) && !call.cls->IsA(questManager)) continue;
            const TypeDesc& type = *call.arg->type();
            if (type.kind != TypeKind::Ref || !type.readRef) continue;
            // The argument may refer to an object or to a component on one; either way the
            // position is that of the scene object, and a null reference adds nothing.
            Object* at = type.readRef(call.arg->get());
            const SceneObject* o = dynamic_cast<SceneObject*>(at);
            if (const auto* c = dynamic_cast<Component*>(at)) o = c->sceneObject();
            if (o) map.objectives.push_back(Ground(o->transform().position()));
        }
    }
}

}  // namespace

// Returns false and leaves both outputs untouched when there is no finite point. The facing is
// left out because it is a direction, not a place.
bool LevelMap::Bounds(Vector2* lo, Vector2* hi) const {
    bool any = false;
    auto add = [&](Vector2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        // The first point sets both corners, so the caller need not initialise them.
        if (!any) *lo = *hi = p;
        lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y);
        hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y);
        any = true;
    };
    for (const auto* group : {&walkable, &walls, &doors})
        for (const Outline& o : *group)
            for (Vector2 p : o) add(p);
    for (const auto* points : {&route, &objectives, &path, &exitArea})
        for (Vector2 p : *points) add(p);
    if (start) add(*start);
    if (exit) add(*exit);
    return any;
}

LevelMap ReadLevelMap(const SceneObject& root, const NavMesh* mesh) {
    LevelMap map;
    const float floorY = ReadWalkable(mesh, map);

    // Doors, the clown and other walkers are drawn (or left out) on their own, not as walls.
    std::vector<const SceneObject*> doors, walkers;
    for (Door* c : ComponentsOf<Door>(root)) doors.push_back(&c->GetSceneObject());
    for (OpenDoor* c : ComponentsOf<OpenDoor>(root)) doors.push_back(&c->GetSceneObject());
    for (KillerClown* c : ComponentsOf<KillerClown>(root)) walkers.push_back(&c->GetSceneObject());
    for (NavMeshAgent* c : ComponentsOf<NavMeshAgent>(root)) walkers.push_back(&c->GetSceneObject());

    for (Collider* c : ComponentsOf<Collider>(root)) {
        const Collider& collider = *c;
        // Triggers do not block movement, so they are left out even when they belong to a door.
        if (collider.isTrigger) continue;
        const SceneObject& o = c->GetSceneObject();
        // This test comes before the enabled and active checks, so a door whose collider is
        // switched off still gets its outline.
        if (IsUnder(o, doors)) {
            // A door shows where it stands whether it is open or shut.
            map.doors.push_back(Footprint(collider));
            continue;
        }
        if (!collider.enabled() || !o.activeInHierarchy() || IsUnder(o, walkers)) continue;
        // Floors lie below the body and ceilings above it; what stands in between blocks the way.
        const Bounds b = collider.bounds();
        // With the floor at 0, a slab topping out at 0.1 and a ceiling starting at 2.5 are both
        // dropped, while a table from 0 to 0.8 is kept.
        if (b.min().y < floorY + 1.6f && b.max().y > floorY + 0.4f) map.walls.push_back(Footprint(collider));
    }

    for (const KillerClown* clown : ComponentsOf<KillerClown>(root)) {
        map.route = Positions(clown->wP);
        break;
    }
    for (fps::PlayerStart* s : ComponentsOf<fps::PlayerStart>(root)) {
        map.start = Ground(s->transform().position());
        const Vector3 f = s->transform().forward();
        // A forward vector pointing almost straight up or down has no usable ground direction, so
        // the facing stays unset and the division by a near-zero length is avoided.
        if (std::abs(f.x) + std::abs(f.z) > 1e-3f) map.startFacing = Vector2{f.x, f.z} / std::hypot(f.x, f.z);
        break;
    }
    for (LevelExit* e : ComponentsOf<LevelExit>(root)) {
        map.exit = Ground(e->transform().position());
        // Without a box collider on the exit object itself, the exit is a point with no area.
        if (auto* box = e->GetSceneObject().GetComponent<BoxCollider>()) map.exitArea = Footprint(*box);
        break;
    }
    ReadObjectives(root, map);
    return map;
}

}  // namespace nw::map
