#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Shapes.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <algorithm>
#include <optional>
#include <limits>
#include <cmath>
#include <cstring>
#include <memory>

namespace nw {

namespace {
// Runs during static initialization, so the factory is registered before any call to Current()
// made from main onwards.
const bool kRegistered = [] {
    Engine::RegisterStandardService(
        [](Engine&) -> std::unique_ptr<FrameService> { return std::make_unique<PhysicsWorld>(); });
    return true;
}();


bool OnMask(const Collider* c, int layerMask) {
    int layer = c->sceneObject()->layer();
    // The range check comes before the mask is built: a layer outside 0 to 31 has no bit in a
    // 32-bit mask and matches nothing, even a mask with all bits set.
    return layer >= 0 && layer < 32 && (layerMask & Layers::Mask(layer)) != 0;
}
}  // namespace

namespace {
// Transforms ask for the world at every move of a watched one; the service search is kept for
// when the current engine changes.
struct CurrentWorld {
    Engine* engine = nullptr;
    PhysicsWorld* world = nullptr;
} g_current;
}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
    (void)kRegistered;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (e != g_current.engine) g_current = {e, e->FindService<PhysicsWorld>()};
    return g_current.world;
}

PhysicsWorld::~PhysicsWorld() {
    // Without this, Current() would hand out a dangling pointer, also when a later engine happened
    // to get the same address as the cached one.
    if (g_current.world == this) g_current = {};
}

// --- membership and changes ---------------------------------------------------------------------

void PhysicsWorld::Add(Collider* c) {
    if (c->physicsSlot >= 0) return;
    // The serial is given once and survives Remove and a later Add, so a collider that is switched
    // off and on keeps its place in the report order. Serials start at 1, which leaves 0 to mean
    // "none yet".
    if (c->physicsSerial == 0) c->physicsSerial = nextSerial_++;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
        // testedBy_ is indexed by slot, so it must grow together with entries_.
        testedBy_.push_back(0);
    }
    Entry& e = entries_[slot];
    // Losing the flag would let MarkChanged list the slot a second time; FindPairs would then
    // search from it twice and produce its contacts twice.
    const bool queued = e.queued;  // a freed slot may still be listed
    e = Entry{};
    e.collider = c;
    e.serial = c->physicsSerial;
    e.queued = queued;
    c->physicsSlot = static_cast<int32_t>(slot);
    // Remove leaves this flag set. A later pose change then reaches MarkChanged, which ignores a
    // collider without a slot.
    c->transform().physicsWatched = true;
    ++live_;
    MarkChanged(c);
}

void PhysicsWorld::Remove(Collider* c) {
    // Contacts are not touched here. The next FindPairs finds no slot for the collider and leaves
    // its contacts out, and the merge in Step turns that into exits.
    if (c->physicsSlot < 0) return;
    const auto slot = static_cast<uint32_t>(c->physicsSlot);
    // Must come before the entry is reset, because it needs the stored span and the large flag to
    // find the lists that hold the slot.
    Unplace(slot);
    Entry& e = entries_[slot];
    const bool queued = e.queued;
    e = Entry{};
    e.queued = queued;
    freeSlots_.push_back(slot);
    c->physicsSlot = -1;
    --live_;
}

// Only queues the slot; the shape is read at the next step. Ten moves between two steps therefore
// cost one recompute.
void PhysicsWorld::MarkChanged(Collider* c) {
    if (c->physicsSlot < 0) return;
    Entry& e = entries_[static_cast<size_t>(c->physicsSlot)];
    if (e.queued) return;
    e.queued = true;
    changes_.push_back(static_cast<uint32_t>(c->physicsSlot));
}

// The walk goes on to the children even when this transform is not watched, since a collider may
// sit further down.
void PhysicsWorld::MarkChangedBelow(Transform& t) {
    if (t.physicsWatched)
        for (const auto& comp : t.sceneObject()->components())
            if (comp->IsA<Collider>()) MarkChanged(static_cast<Collider*>(comp.get()));
    for (Transform* child : t.children()) MarkChangedBelow(*child);
}

namespace {
// Marks only the colliders on the transform's own object; unlike MarkChangedBelow it does not
// descend to the children.
void OnPoseChanged(Transform& t) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return;
    for (const auto& comp : t.sceneObject()->components())
        if (comp->IsA<Collider>()) w->MarkChanged(static_cast<Collider*>(comp.get()));
}
const bool kWatching = [] {
    Transform::onPoseChanged = &OnPoseChanged;
    return true;
}();
}  // namespace

// Solid colliders need only a live object and a matching layer. For triggers, UseGlobal defers to
// queriesHitTriggers, and of the other values only Collide lets them through.
bool PhysicsWorld::Queryable(const Collider* c, int layerMask, QueryTriggerInteraction triggers) const {
    if (c->sceneObject()->IsDestroyed() || !OnMask(c, layerMask)) return false;
    if (!c->isTrigger) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// --- the grid -----------------------------------------------------------------------------------

namespace {
constexpr int kMaxCellsPerCollider = 64;   // bigger ones (floors, walls) meet every changed collider
constexpr int32_t kCellRange = 1 << 20;    // cell coordinates are packed in 21 bits each

// Spans include both ends: 2 to 4 covers 3 cells, and the empty span 0 to -1 gives 0. Coord's
// clamping keeps each factor below 2^21, so the product fits in 64 bits.
uint64_t Cells(const auto& s) { return uint64_t(s.x1 - s.x0 + 1) * uint64_t(s.y1 - s.y0 + 1) * uint64_t(s.z1 - s.z0 + 1); }
}  // namespace

int32_t PhysicsWorld::CoarseOf(int32_t fine) { return fine >= 0 ? fine / kCoarse : -((-fine + kCoarse - 1) / kCoarse); }

PhysicsWorld::Span PhysicsWorld::CoarseSpan(const Span& f) {
    if (f.x0 > f.x1) return f;  // covers no cell
    return {CoarseOf(f.x0), CoarseOf(f.y0), CoarseOf(f.z0), CoarseOf(f.x1), CoarseOf(f.y1), CoarseOf(f.z1)};
}

uint64_t PhysicsWorld::CellKey(int32_t x, int32_t y, int32_t z) {
    // The offset makes negative coordinates non-negative before packing: -1 becomes 1048575. With
    // x from bit 42, y from bit 21 and z from bit 0, different cells within the clamped range get
    // different keys.
    auto u = [](int32_t v) { return static_cast<uint64_t>(v + kCellRange) & 0x1FFFFF; };
    return u(x) << 42 | u(y) << 21 | u(z);
}

// Colliders placed at huge or non-finite positions by code must not break the grid: coordinates are
// clamped before they become integers (infinity too), sizes that are not finite do not count
// towards the cell size, and a bound with a NaN in it covers no cell.
int32_t PhysicsWorld::Coord(float v) const {
    // Rounding down rather than towards zero keeps the cells at the origin as wide as the others:
    // with a cell size of 2, a value of -1 lands in cell -1 and 1 in cell 0.
    const float c = std::floor(v * invCell_);
    if (!(c > float(-kCellRange + 1))) return -kCellRange + 1;  // also -inf
    if (!(c < float(kCellRange - 2))) return kCellRange - 2;
    return static_cast<int32_t>(c);
}

void PhysicsWorld::Recompute(uint32_t slot) {
    Entry& e = entries_[slot];
    Collider* c = e.collider;
    e.shape = c->ComputeWorldShape();
    e.bounds = shapes::BoundsOf(e.shape);
    e.trigger = c->isTrigger;
    Rigidbody* rb = c->attachedRigidbody();
    // hasBody still holds the previous reading here, so a slot is listed only when it gains a
    // body. FindPairs sweeps bodied_ before it recomputes, so an entry left by an earlier user of
    // the slot is gone by now.
    if (rb && !e.hasBody) bodied_.push_back(slot);
    e.body = Ref<Rigidbody>(rb);
    e.hasBody = rb != nullptr;
    // Tells FindPairs to drop this collider's old contacts and TestCandidates that it runs its own
    // search. Both compare with stepCount_, which therefore has to be raised before any recompute.
    e.changedAt = stepCount_;
}

void PhysicsWorld::Place(uint32_t slot) {
    Entry& e = entries_[slot];
    const Vector3 lo = e.bounds.min(), hi = e.bounds.max();
    auto hasNaN = [](const Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); };
    const Span span = hasNaN(lo) || hasNaN(hi)
                          ? Span{0, 0, 0, -1, -1, -1}
                          : Span{Coord(lo.x), Coord(lo.y), Coord(lo.z), Coord(hi.x), Coord(hi.y), Coord(hi.z)};
    // Most moves stay within the cells already covered.
    if (e.placed && std::memcmp(&span, &e.span, sizeof span) == 0) return;
    Unplace(slot);
    e.span = span;
    e.large = Cells(e.span) > kMaxCellsPerCollider;
    e.placed = true;
    if (e.large) {
        large_.push_back(slot);
        const Span c = CoarseSpan(e.span);
        e.huge = Cells(c) > kMaxCellsPerCollider;
        if (e.huge) {
            huge_.push_back(slot);
            return;
        }
        const int32_t from[3] = {c.x0, c.y0, c.z0}, to[3] = {c.x1, c.y1, c.z1};
        const bool none = coarseLo_[0] > coarseHi_[0];
        for (int axis = 0; axis < 3; ++axis) {
            coarseLo_[axis] = none ? from[axis] : std::min(coarseLo_[axis], from[axis]);
            coarseHi_[axis] = none ? to[axis] : std::max(coarseHi_[axis], to[axis]);
        }
        for (int32_t x = c.x0; x <= c.x1; ++x)
            for (int32_t y = c.y0; y <= c.y1; ++y)
                for (int32_t z = c.z0; z <= c.z1; ++z) coarse_[CellKey(x, y, z)].push_back(slot);
        return;
    }
    if (e.span.x0 > e.span.x1) return;  // covers no cell
    const int32_t from[3] = {e.span.x0, e.span.y0, e.span.z0}, to[3] = {e.span.x1, e.span.y1, e.span.z1};
    const bool none = occupiedLo_[0] > occupiedHi_[0];
    for (int axis = 0; axis < 3; ++axis) {
        occupiedLo_[axis] = none ? from[axis] : std::min(occupiedLo_[axis], from[axis]);
        occupiedHi_[axis] = none ? to[axis] : std::max(occupiedHi_[axis], to[axis]);
    }
    for (int32_t x = e.span.x0; x <= e.span.x1; ++x)
        for (int32_t y = e.span.y0; y <= e.span.y1; ++y)
            for (int32_t z = e.span.z0; z <= e.span.z1; ++z) cells_[CellKey(x, y, z)].push_back(slot);
}

void PhysicsWorld::Unplace(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.placed) return;
    e.placed = false;
    auto drop = [slot](std::vector<uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (e.large) {
        drop(large_);
        if (e.huge) {
            drop(huge_);
            return;
        }
        const Span c = CoarseSpan(e.span);
        for (int32_t x = c.x0; x <= c.x1; ++x)
            for (int32_t y = c.y0; y <= c.y1; ++y)
                for (int32_t z = c.z0; z <= c.z1; ++z)
                    if (auto it = coarse_.find(CellKey(x, y, z)); it != coarse_.end()) drop(it->second);
        return;
    }
    for (int32_t x = e.span.x0; x <= e.span.x1; ++x)
        for (int32_t y = e.span.y0; y <= e.span.y1; ++y)
            for (int32_t z = e.span.z0; z <= e.span.z1; ++z)
                if (auto it = cells_.find(CellKey(x, y, z)); it != cells_.end()) drop(it->second);
}

// Cells about twice the typical collider: each collider meets only those in the cells it covers.
// The cell size follows the colliders, so any level scale works; it is chosen again when their
// number has changed a lot.
void PhysicsWorld::RebuildGrid() {
    double total = 0;
    for (const Entry& e : entries_) {
        if (!e.collider) continue;
        const float extent = std::max({e.bounds.extents.x, e.bounds.extents.y, e.bounds.extents.z});
        if (std::isfinite(extent)) total += extent;
    }
    cellSize_ = std::clamp(static_cast<float>(4 * total / static_cast<double>(std::max<size_t>(live_, 1))), 0.05f, 1000.0f);
    invCell_ = 1.0f / cellSize_;
    builtFor_ = live_;
    cells_.clear();
    large_.clear();
    coarse_.clear();
    huge_.clear();
    occupiedLo_[0] = occupiedLo_[1] = occupiedLo_[2] = 0;
    occupiedHi_[0] = occupiedHi_[1] = occupiedHi_[2] = -1;
    coarseLo_[0] = coarseLo_[1] = coarseLo_[2] = 0;
    coarseHi_[0] = coarseHi_[1] = coarseHi_[2] = -1;
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        entries_[slot].placed = false;
        if (entries_[slot].collider) Place(slot);
    }
}

// --- pairs --------------------------------------------------------------------------------------

void PhysicsWorld::TestPair(uint32_t i, uint32_t j, std::vector<Contact>& out) const {
    const Entry& p = entries_[i];
    const Entry& q = entries_[j];
    // The tests run from cheap to costly, with the exact shape test last.
    if (!p.bounds.Intersects(q.bounds)) return;
    if (p.collider->sceneObject() == q.collider->sceneObject()) return;
    // An object marked for destruction is already out of every search, contacts included.
    if (p.collider->sceneObject()->IsDestroyed() || q.collider->sceneObject()->IsDestroyed()) return;
    const bool trigger = p.trigger || q.trigger;
    // Two solid colliders report only when a rigid body takes part.
    if (!trigger && !p.hasBody && !q.hasBody) return;
    if (!shapes::Overlap(p.shape, q.shape)) return;
    // Ordering by serial gives a pair the same key whichever side was searched from: serials 7 and
    // 3 always yield 3 in the upper half and 7 in the lower. Step relies on this to recognise a
    // pair from the step before.
    const Entry& lo = p.serial < q.serial ? p : q;
    const Entry& hi = p.serial < q.serial ? q : p;
    Contact c{(lo.serial << 32) | hi.serial, trigger, lo.collider, hi.collider, {}};
    // Trigger handlers receive only the other collider, so no point is worked out for them.
    if (!trigger) c.point = shapes::ContactPoint(lo.shape, hi.shape);
    out.push_back(c);
}

// Tests a changed collider against everything it may touch, each other collider once. Of two
// changed ones, the pair is tested from the lower slot only.
void PhysicsWorld::TestCandidates(uint32_t i, std::vector<Contact>& out) {
    // A new number for each search makes all older marks in testedBy_ stale at once, with no
    // clearing. A collider that shares several cells with this one is still tested once.
    const uint32_t stamp = ++searchStamp_;
    auto meet = [&](uint32_t j) {
        if (j == i || testedBy_[j] == stamp) return;
        testedBy_[j] = stamp;
        // If slots 2 and 5 both changed, the search from 2 tests the pair and the one from 5 skips
        // it. This needs every changed collider to be in the grid before the first search starts.
        if (entries_[j].changedAt == stepCount_ && j < i) return;
        TestPair(i, j, out);
    };
    const Entry& e = entries_[i];
    // Walking the slots replaces visiting a great number of cells, and it meets the other large
    // colliders too.
    if (e.large) {
        for (uint32_t j = 0; j < entries_.size(); ++j)
            if (entries_[j].collider) meet(j);
        return;
    }
    for (uint32_t j : large_) meet(j);
    for (int32_t x = e.span.x0; x <= e.span.x1; ++x)
        for (int32_t y = e.span.y0; y <= e.span.y1; ++y)
            for (int32_t z = e.span.z0; z <= e.span.z1; ++z)
                if (auto it = cells_.find(CellKey(x, y, z)); it != cells_.end())
                    for (uint32_t j : it->second) meet(j);
}

void PhysicsWorld::FindPairs(std::vector<Contact>& out) {
    out.clear();
    ++stepCount_;
    // A removed Rigidbody tells nobody; the colliders that used it look again.
    for (size_t k = 0; k < bodied_.size();) {
        Entry& e = entries_[bodied_[k]];
        if (e.collider && e.hasBody && e.body) {
            ++k;
            continue;
        }
        // Clearing hasBody first lets Recompute list the slot again if the collider now finds
        // another body, since this entry is dropped just below.
        if (e.collider && e.hasBody) {
            e.hasBody = false;
            MarkChanged(e.collider);
        }
        // k stays where it is, so the entry moved in from the end is examined next.
        bodied_[k] = bodied_.back();
        bodied_.pop_back();
    }
    changed_.clear();
    for (uint32_t slot : changes_) {
        Entry& e = entries_[slot];
        // Cleared for free slots as well; otherwise a collider that later takes the slot could
        // never be queued.
        e.queued = false;
        if (!e.collider) continue;
        Recompute(slot);
        changed_.push_back(slot);
    }
    changes_.clear();
    // With 100 colliders at the last build, the grid is rebuilt above 216 or below 42; the 16
    // keeps small worlds from rebuilding at every few additions. A rebuild places every live slot,
    // so the changed ones need no placing of their own.
    if (cellSize_ == 0 || live_ > 2 * builtFor_ + 16 || 2 * live_ + 16 < builtFor_) RebuildGrid();
    else
        for (uint32_t slot : changed_) Place(slot);

    // Contacts between colliders that did not change stand as they were.
    for (const Contact& c : contacts_) {
        const Collider* a = c.a.Get();
        const Collider* b = c.b.Get();
        if (!a || !b || a->physicsSlot < 0 || b->physicsSlot < 0) continue;
        // A contact with a changed collider is not carried over; the searches below find it again
        // if the two still touch.
        if (entries_[static_cast<size_t>(a->physicsSlot)].changedAt == stepCount_ ||
            entries_[static_cast<size_t>(b->physicsSlot)].changedAt == stepCount_)
            continue;
        if (a->sceneObject()->IsDestroyed() || b->sceneObject()->IsDestroyed()) continue;
        out.push_back(c);
    }
    for (uint32_t slot : changed_) TestCandidates(slot, out);
    // Step's merge requires this order, and so does the fixed order of reports.
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::Step() {
    FindPairs(found_);
    exits_.clear();
    enters_.clear();
    stays_.clear();
    size_t i = 0, j = 0;
    // Merges two sorted lists: old keys 1, 2 and new keys 2, 3 give an exit for 1, a stay for 2
    // and an enter for 3. The trigger flag is part of the order, so a pair that turns from solid
    // to trigger ends as a collision and begins as a trigger.
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            exits_.push_back(contacts_[i++]);
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            enters_.push_back(found_[j++]);
        } else {
            // Takes the new contact, not the old one, so a pair tested again reports its current
            // point.
            stays_.push_back(found_[j++]);
            ++i;
        }
    }
    // Swapped before any handler runs, so contactCount() already gives this step's number inside a
    // handler.
    contacts_.swap(found_);
    // Handlers may enable, disable or move colliders: they report into the next step.
    for (const Contact& c : exits_) Report(c, Phase::Exit);
    for (const Contact& c : enters_) Report(c, Phase::Enter);
    for (const Contact& c : stays_) Report(c, Phase::Stay);
}

// The rigid body a collider reports with, as its entry keeps it (read again whenever the collider,
// its transform or one above it changes), so a contact that stays walks no parents.
Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    if (c.physicsSlot < 0) return c.attachedRigidbody();
    const Entry& e = entries_[static_cast<size_t>(c.physicsSlot)];
    if (e.queued) return c.attachedRigidbody();  // changed by a handler of this step's reports
    return e.hasBody ? e.body.Get() : nullptr;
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
    if (Rigidbody* rb = BodyOf(self); rb && rb->sceneObject() != objects[0]) objects[1] = rb->sceneObject();
    std::optional<Collision> collision;  // made for the first component that hears one
    Ref<Collider> otherRef(&other);
    for (SceneObject* o : objects) {
        if (!o || o->IsDestroyed()) continue;
        // Handlers may add or remove components; the list is taken first. Reports do not nest, so
        // one list serves every report. Only classes with a contact hook of their own hear any.
        std::vector<Ref<Component>>& receivers = receivers_;
        receivers.clear();
        for (const auto& comp : o->components())
            if (comp->GetClass().hooks & Hook::Contacts) receivers.emplace_back(comp.get());
        for (size_t i = 0; i < receivers.size(); ++i) {
            Component* comp = receivers[i].Get();
            if (!comp || !comp->isActiveAndEnabled() || !comp->hasStarted() || !otherRef) continue;
            if (!trigger && !collision) collision = Collision{&other, other.sceneObject(), BodyOf(other), point};
            if (trigger) {
                if (phase == Phase::Enter) comp->OnTriggerEnter(other);
                else if (phase == Phase::Stay) comp->OnTriggerStay(other);
                else comp->OnTriggerExit(other);
            } else {
                if (phase == Phase::Enter) comp->OnCollisionEnter(*collision);
                else if (phase == Phase::Stay) comp->OnCollisionStay(*collision);
                else comp->OnCollisionExit(*collision);
            }
        }
    }
}

// --- queries ------------------------------------------------------------------------------------

namespace {
// Cells a query may walk before a scan of every collider is cheaper.
constexpr size_t kMaxQueryCells = 4096;

// Where a ray enters and leaves a box, within [t0, t1]; false when it misses.
bool ClipToBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float& t0, float& t1) {
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (ds[axis] == 0) {
            if (os[axis] < los[axis] || os[axis] > his[axis]) return false;
            continue;
        }
        float enter = (los[axis] - os[axis]) / ds[axis], leave = (his[axis] - os[axis]) / ds[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (!(t0 <= t1)) return false;
    }
    return true;
}
}  // namespace

// A cheap first test against the bounds kept from the last step (a collider changed since then is
// always tested in full). The bounds are padded a little so rounding never drops a grazing hit.
bool PhysicsWorld::RayMayMeet(const Entry& e, Vector3 origin, Vector3 d, float maxDistance) const {
    if (e.queued || e.changedAt == 0) return true;
    const Vector3 pad{1e-3f, 1e-3f, 1e-3f};
    const Vector3 reach = e.bounds.extents + pad + Vector3{std::abs(e.bounds.center.x), std::abs(e.bounds.center.y),
                                                            std::abs(e.bounds.center.z)} * 1e-6f;
    float t0 = 0, t1 = maxDistance;
    return ClipToBox(origin, d, e.bounds.center - reach, e.bounds.center + reach, t0, t1);
}

const WorldShape& PhysicsWorld::ShapeNow(const Entry& e, WorldShape& scratch) const {
    if (!e.queued && e.changedAt != 0) return e.shape;
    scratch = e.collider->ComputeWorldShape();
    return scratch;
}

void PhysicsWorld::AddCandidate(uint32_t slot) const {
    if (queriedBy_[slot] == queryStamp_ || !entries_[slot].collider) return;
    queriedBy_[slot] = queryStamp_;
    candidates_.push_back(slot);
}

// The colliders the grid does not place where they are now: the big ones, and those changed since
// the last step (their cells are read again only then).
void PhysicsWorld::AddUngridded() const {
    queriedBy_.resize(entries_.size(), 0);
    candidates_.clear();
    if (++queryStamp_ == 0) {
        std::fill(queriedBy_.begin(), queriedBy_.end(), 0);
        queryStamp_ = 1;
    }
    if (cellSize_ == 0) {
        for (uint32_t slot = 0; slot < entries_.size(); ++slot) AddCandidate(slot);
        return;
    }
    // A collider added since the last step is among the changed ones too.
    for (uint32_t slot : huge_) AddCandidate(slot);
    for (uint32_t slot : changes_) AddCandidate(slot);
}

void PhysicsWorld::BoxCandidates(Vector3 lo, Vector3 hi) const {
    AddUngridded();
    if (cellSize_ == 0) return;
    const Span fine{Coord(lo.x), Coord(lo.y), Coord(lo.z), Coord(hi.x), Coord(hi.y), Coord(hi.z)};
    const Span box = CoarseSpan(fine);
    // The fine cells of the small colliders, then the coarse cells of the large ones.
    const struct {
        const std::unordered_map<uint64_t, std::vector<uint32_t>>& cells;
        const int32_t *occupiedLo, *occupiedHi;
        Span span;
    } grids[] = {{cells_, occupiedLo_, occupiedHi_, fine}, {coarse_, coarseLo_, coarseHi_, box}};
    for (const auto& g : grids) {
        if (g.occupiedLo[0] > g.occupiedHi[0]) continue;
        const int32_t x0 = std::max(g.span.x0, g.occupiedLo[0]), x1 = std::min(g.span.x1, g.occupiedHi[0]);
        const int32_t y0 = std::max(g.span.y0, g.occupiedLo[1]), y1 = std::min(g.span.y1, g.occupiedHi[1]);
        const int32_t z0 = std::max(g.span.z0, g.occupiedLo[2]), z1 = std::min(g.span.z1, g.occupiedHi[2]);
        if (x0 > x1 || y0 > y1 || z0 > z1) continue;
        if (uint64_t(x1 - x0 + 1) * uint64_t(y1 - y0 + 1) * uint64_t(z1 - z0 + 1) > kMaxQueryCells) {
            for (uint32_t slot = 0; slot < entries_.size(); ++slot) AddCandidate(slot);
            return;
        }
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t z = z0; z <= z1; ++z)
                    if (auto it = g.cells.find(CellKey(x, y, z)); it != g.cells.end())
                        for (uint32_t slot : it->second) AddCandidate(slot);
    }
}

// Walks the cells the ray crosses in the fine grid, then in the coarse one.
void PhysicsWorld::RayCandidates(Vector3 o, Vector3 d, float maxDistance) const {
    AddUngridded();
    if (cellSize_ == 0) return;
    RayCells(false, o, d, maxDistance);
    RayCells(true, o, d, maxDistance);
}

// A grid's cells the ray crosses (within the cells that hold anything), cell by cell; `coarse`
// for the large colliders' grid.
void PhysicsWorld::RayCells(bool coarse, Vector3 o, Vector3 d, float maxDistance) const {
    const int32_t* occupiedLo = coarse ? coarseLo_ : occupiedLo_;
    const int32_t* occupiedHi = coarse ? coarseHi_ : occupiedHi_;
    const auto& cells = coarse ? coarse_ : cells_;
    const float cellSize = coarse ? cellSize_ * kCoarse : cellSize_;
    if (occupiedLo[0] > occupiedHi[0]) return;
    float t0 = 0, t1 = maxDistance;
    const Vector3 lo{occupiedLo[0] * cellSize, occupiedLo[1] * cellSize, occupiedLo[2] * cellSize};
    const Vector3 hi{(occupiedHi[0] + 1) * cellSize, (occupiedHi[1] + 1) * cellSize, (occupiedHi[2] + 1) * cellSize};
    if (!ClipToBox(o, d, lo, hi, t0, t1)) return;
    const Vector3 start = o + d * t0;
    const float ds[3] = {d.x, d.y, d.z}, starts[3] = {start.x, start.y, start.z};
    int32_t cell[3], step[3];
    float tMax[3], tDelta[3];
    for (int axis = 0; axis < 3; ++axis) {
        const int32_t at = coarse ? CoarseOf(Coord(starts[axis])) : Coord(starts[axis]);
        cell[axis] = std::clamp(at, occupiedLo[axis], occupiedHi[axis]);
        step[axis] = ds[axis] > 0 ? 1 : ds[axis] < 0 ? -1 : 0;
        const float boundary = (cell[axis] + (step[axis] > 0 ? 1 : 0)) * cellSize;
        tMax[axis] = step[axis] == 0 ? std::numeric_limits<float>::infinity()
                                     : t0 + (boundary - starts[axis]) / ds[axis];
        tDelta[axis] = step[axis] == 0 ? std::numeric_limits<float>::infinity() : cellSize / std::abs(ds[axis]);
    }
    for (size_t walked = 0;; ++walked) {
        if (walked == kMaxQueryCells) {
            for (uint32_t slot = 0; slot < entries_.size(); ++slot) AddCandidate(slot);
            return;
        }
        if (auto it = cells.find(CellKey(cell[0], cell[1], cell[2])); it != cells.end())
            for (uint32_t slot : it->second) AddCandidate(slot);
        const int axis = tMax[0] <= tMax[1] ? (tMax[0] <= tMax[2] ? 0 : 2) : (tMax[1] <= tMax[2] ? 1 : 2);
        if (!(tMax[axis] <= t1)) return;
        cell[axis] += step[axis];
        if (cell[axis] < occupiedLo[axis] || cell[axis] > occupiedHi[axis]) return;
        tMax[axis] += tDelta[axis];
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
    Vector3 d = direction.Normalized();
    if (d == Vector3{} || !(maxDistance >= 0)) return false;
    bool any = false;
    uint64_t bestSerial = 0;
    RayCandidates(origin, d, maxDistance);
    WorldShape scratch;
    for (uint32_t slot : candidates_) {
        const Entry& e = entries_[slot];
        Collider* c = e.collider;
        if (!Queryable(c, layerMask, triggers) || !RayMayMeet(e, origin, d, maxDistance)) continue;
        float t;
        Vector3 n;
        if (!shapes::Raycast(ShapeNow(e, scratch), origin, d, maxDistance, t, n)) continue;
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
    RayCandidates(origin, d, maxDistance);
    WorldShape scratch;
    for (uint32_t slot : candidates_) {
        const Entry& e = entries_[slot];
        Collider* c = e.collider;
        if (!Queryable(c, layerMask, triggers) || !RayMayMeet(e, origin, d, maxDistance)) continue;
        float t;
        Vector3 n;
        if (shapes::Raycast(ShapeNow(e, scratch), origin, d, maxDistance, t, n))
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
    const Vector3 reach{probe.radius, probe.radius, probe.radius};
    BoxCandidates(center - reach, center + reach);
    WorldShape scratch;
    for (uint32_t slot : candidates_) {
        const Entry& e = entries_[slot];
        if (Queryable(e.collider, layerMask, triggers) && shapes::Overlap(ShapeNow(e, scratch), probe))
            out.push_back(e.collider);
    }
    std::sort(out.begin(), out.end(), [](Collider* l, Collider* r) { return l->physicsSerial < r->physicsSerial; });
    return out;
}

}  // namespace nw
