#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Shapes.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace nw {

namespace {
const bool kRegistered = [] {
    Engine::RegisterStandardService(
        [](Engine&) -> std::unique_ptr<FrameService> { return std::make_unique<PhysicsWorld>(); });
    return true;
}();


bool OnMask(const Collider* c, int layerMask) {
    int layer = c->sceneObject()->layer();
    return layer >= 0 && layer < 32 && (layerMask & Layers::Mask(layer)) != 0;
}
}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
    (void)kRegistered;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Add(Collider* c) {
    if (c->physicsSlot >= 0) return;
    if (c->physicsSerial == 0) c->physicsSerial = nextSerial_++;
    c->physicsSlot = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) {
    if (c->physicsSlot < 0) return;
    size_t slot = static_cast<size_t>(c->physicsSlot);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->physicsSlot = static_cast<int32_t>(slot);
    colliders_.pop_back();
    c->physicsSlot = -1;
}

bool PhysicsWorld::Queryable(const Collider* c, int layerMask, QueryTriggerInteraction triggers) const {
    if (c->sceneObject()->IsDestroyed() || !OnMask(c, layerMask)) return false;
    if (!c->isTrigger) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

void PhysicsWorld::Gather() {
    entries_.clear();
    for (Collider* c : colliders_) {
        // An object marked for destruction is already out of every search, contacts included.
        if (c->sceneObject()->IsDestroyed()) continue;
        Entry e{c, c->ComputeWorldShape(), {}, c->physicsSerial, c->isTrigger, c->attachedRigidbody() != nullptr};
        e.bounds = shapes::BoundsOf(e.shape);
        entries_.push_back(e);
    }
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j, std::vector<Contact>& out) const {
    const Entry& p = entries_[i];
    const Entry& q = entries_[j];
    if (!p.bounds.Intersects(q.bounds)) return;
    if (p.collider->sceneObject() == q.collider->sceneObject()) return;
    const bool trigger = p.trigger || q.trigger;
    // Two solid colliders report only when a rigid body takes part.
    if (!trigger && !p.body && !q.body) return;
    if (!shapes::Overlap(p.shape, q.shape)) return;
    const Entry& lo = p.serial < q.serial ? p : q;
    const Entry& hi = p.serial < q.serial ? q : p;
    Contact c{(lo.serial << 32) | hi.serial, trigger, lo.collider, hi.collider, {}};
    if (!trigger) c.point = shapes::ContactPoint(lo.shape, hi.shape);
    out.push_back(c);
}

namespace {
constexpr uint64_t kEmptyCell = ~uint64_t{0};
constexpr int kMaxCellsPerCollider = 64;   // bigger ones (floors, walls) are tested against all
constexpr int32_t kCellRange = 1 << 20;    // cell coordinates are packed in 21 bits each

uint64_t CellKey(int32_t x, int32_t y, int32_t z) {
    auto u = [](int32_t v) { return static_cast<uint64_t>(v + kCellRange) & 0x1FFFFF; };
    return u(x) << 42 | u(y) << 21 | u(z);
}
uint64_t Mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}
}  // namespace

void PhysicsWorld::FindPairs(std::vector<Contact>& out) {
    out.clear();
    const size_t n = entries_.size();
    if (n < 2) return;
    // A uniform grid with cells about twice the typical collider: each collider meets only those
    // in the cells it covers. The cell size follows the colliders, so any level scale works.
    // Colliders placed at huge or non-finite positions by code must not break the grid: sizes that
    // are not finite do not count, coordinates are clamped, and a NaN bound meets nothing.
    double total = 0;
    for (const Entry& e : entries_) {
        const float extent = std::max({e.bounds.extents.x, e.bounds.extents.y, e.bounds.extents.z});
        if (std::isfinite(extent)) total += extent;
    }
    const float cell = std::clamp(static_cast<float>(4 * total / static_cast<double>(n)), 0.05f, 1000.0f);
    const float inv = 1.0f / cell;
    auto coord = [&](float v) {
        const float c = std::floor(v * inv);
        if (!(c > float(-kCellRange + 1))) return -kCellRange + 1;  // also -inf
        if (!(c < float(kCellRange - 2))) return kCellRange - 2;
        return static_cast<int32_t>(c);
    };
    auto hasNaN = [](const Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); };

    large_.clear();
    cellItems_.clear();
    size_t cellCount = 0;
    spans_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const Vector3 lo = entries_[i].bounds.min(), hi = entries_[i].bounds.max();
        Span& s = spans_[i];
        if (hasNaN(lo) || hasNaN(hi)) {
            s = {0, 0, 0, -1, -1, -1};  // covers no cell
            continue;
        }
        s = {coord(lo.x), coord(lo.y), coord(lo.z), coord(hi.x), coord(hi.y), coord(hi.z)};
        int64_t cells = int64_t(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) * (s.z1 - s.z0 + 1);
        if (cells > kMaxCellsPerCollider) large_.push_back(i);
        else cellCount += static_cast<size_t>(cells);
    }
    size_t capacity = 16;
    while (capacity < cellCount * 2) capacity <<= 1;
    cellKeys_.assign(capacity, kEmptyCell);
    cellHeads_.assign(capacity, -1);
    const size_t mask = capacity - 1;
    for (uint32_t i = 0; i < n; ++i) {
        const Span& s = spans_[i];
        if (int64_t(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) * (s.z1 - s.z0 + 1) > kMaxCellsPerCollider) continue;
        for (int32_t x = s.x0; x <= s.x1; ++x)
            for (int32_t y = s.y0; y <= s.y1; ++y)
                for (int32_t z = s.z0; z <= s.z1; ++z) {
                    uint64_t key = CellKey(x, y, z);
                    size_t slot = Mix(key) & mask;
                    while (cellKeys_[slot] != kEmptyCell && cellKeys_[slot] != key) slot = (slot + 1) & mask;
                    cellKeys_[slot] = key;
                    cellItems_.push_back({i, cellHeads_[slot]});
                    cellHeads_[slot] = static_cast<int32_t>(cellItems_.size() - 1);
                }
    }
    for (size_t slot = 0; slot < capacity; ++slot) {
        if (cellKeys_[slot] == kEmptyCell) continue;
        const uint64_t key = cellKeys_[slot];
        for (int32_t a = cellHeads_[slot]; a >= 0; a = cellItems_[static_cast<size_t>(a)].next) {
            const uint32_t i = cellItems_[static_cast<size_t>(a)].entry;
            for (int32_t b = cellItems_[static_cast<size_t>(a)].next; b >= 0; b = cellItems_[static_cast<size_t>(b)].next) {
                const uint32_t j = cellItems_[static_cast<size_t>(b)].entry;
                // A pair sharing several cells is tested in one only: the lowest cell they share.
                const Span &si = spans_[i], &sj = spans_[j];
                if (CellKey(std::max(si.x0, sj.x0), std::max(si.y0, sj.y0), std::max(si.z0, sj.z0)) != key) continue;
                TestPair(i, j, out);
            }
        }
    }
    // The large ones meet everything, each pair once.
    for (size_t a = 0; a < large_.size(); ++a) {
        const uint32_t i = large_[a];
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const bool jLarge = std::binary_search(large_.begin(), large_.end(), j);
            if (jLarge && j < i) continue;
            TestPair(i, j, out);
        }
    }
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::Step() {
    Gather();
    FindPairs(found_);
    std::vector<Contact> exits, enters, stays;
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            exits.push_back(contacts_[i++]);
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            enters.push_back(found_[j++]);
        } else {
            Contact c = found_[j++];
            ++i;
            stays.push_back(c);
        }
    }
    contacts_.swap(found_);
    for (const Contact& c : exits) Report(c, Phase::Exit);
    for (const Contact& c : enters) Report(c, Phase::Enter);
    for (const Contact& c : stays) Report(c, Phase::Stay);
}

void PhysicsWorld::Report(const Contact& c, Phase phase) {
    Collider* a = c.a.Get();
    Collider* b = c.b.Get();
    if (!a || !b) return;
    Send(*a, *b, c.trigger, phase, c.point);
    // Re-read: the first side's handlers may have removed a collider component.
    a = c.a.Get();
    b = c.b.Get();
    if (a && b) Send(*b, *a, c.trigger, phase, c.point);
}

void PhysicsWorld::Send(Collider& self, Collider& other, bool trigger, Phase phase, Vector3 point) {
    // The collider's own object hears it, and the rigid body's object when that is an ancestor.
    SceneObject* objects[2] = {self.sceneObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && rb->sceneObject() != objects[0])
        objects[1] = rb->sceneObject();
    Collision collision{&other, other.sceneObject(), other.attachedRigidbody(), point};
    Ref<Collider> otherRef(&other);
    for (SceneObject* o : objects) {
        if (!o || o->IsDestroyed()) continue;
        std::vector<Ref<Component>> receivers;
        receivers.reserve(o->components().size());
        for (const auto& comp : o->components()) receivers.emplace_back(comp.get());
        for (const Ref<Component>& r : receivers) {
            Component* comp = r.Get();
            if (!comp || !comp->isActiveAndEnabled() || !comp->hasStarted() || !otherRef) continue;
            if (trigger) {
                if (phase == Phase::Enter) comp->OnTriggerEnter(other);
                else if (phase == Phase::Stay) comp->OnTriggerStay(other);
                else comp->OnTriggerExit(other);
            } else {
                if (phase == Phase::Enter) comp->OnCollisionEnter(collision);
                else if (phase == Phase::Stay) comp->OnCollisionStay(collision);
                else comp->OnCollisionExit(collision);
            }
        }
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
    Vector3 d = direction.Normalized();
    if (d == Vector3{} || !(maxDistance >= 0)) return false;
    bool any = false;
    uint64_t bestSerial = 0;
    for (Collider* c : colliders_) {
        if (!Queryable(c, layerMask, triggers)) continue;
        float t;
        Vector3 n;
        if (!shapes::Raycast(c->ComputeWorldShape(), origin, d, maxDistance, t, n)) continue;
        if (!any || t < hit.distance || (t == hit.distance && c->physicsSerial < bestSerial)) {
            hit = RaycastHit{c, origin + d * t, n, t};
            bestSerial = c->physicsSerial;
            any = true;
        }
    }
    return any;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> out;
    Vector3 d = direction.Normalized();
    if (d == Vector3{} || !(maxDistance >= 0)) return out;
    for (Collider* c : colliders_) {
        if (!Queryable(c, layerMask, triggers)) continue;
        float t;
        Vector3 n;
        if (shapes::Raycast(c->ComputeWorldShape(), origin, d, maxDistance, t, n))
            out.push_back(RaycastHit{c, origin + d * t, n, t});
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& l, const RaycastHit& r) {
        return l.distance != r.distance ? l.distance < r.distance
                                        : l.collider->physicsSerial < r.collider->physicsSerial;
    });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) const {
    std::vector<Collider*> out;
    WorldShape probe;
    probe.kind = ShapeKind::Sphere;
    probe.center = center;
    probe.radius = std::max(radius, 0.0f);
    for (Collider* c : colliders_)
        if (Queryable(c, layerMask, triggers) && shapes::Overlap(c->ComputeWorldShape(), probe)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](Collider* l, Collider* r) { return l->physicsSerial < r->physicsSerial; });
    return out;
}

}  // namespace nw
