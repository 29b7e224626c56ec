/*
 * Keeps a door's navigation obstacle and handle matched to its state, and lets a walker find the
 * closed door ahead and open it. Show writes the area and blocking flag that FirstClosedOnPath
 * reads back, so a change of state reaches path queries only after Show has run. OpenByHand works
 * through the door component instead.
 */
#include "world/DoorWay.h"

#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/Transform.h"
#include "world/Door.h"
#include "world/OpenDoor.h"

#include <algorithm>
#include <cmath>

namespace DoorWay {

void Show(nw::SceneObject& door, bool closed, bool locked) {
    auto* obstacle = door.GetComponent<nw::NavMeshObstacle>();
    if (!obstacle) return;
    obstacle->SetArea(locked ? nw::NotWalkableArea : kClosedDoorArea);
    obstacle->SetBlocking(closed);
}

// Adding one use flips the parity without using the handle: a closed door at 3 uses goes to 4, so
// its next use opens. A handle with an empty onInteractAgain list is left alone.
nw::fps::Interactable* KeepHandleInStep(nw::SceneObject& door, bool closed) {
    auto* handle = door.GetComponent<nw::fps::Interactable>();
    // An odd count of uses means the next use is the alternate one (closing).
    if (handle && !handle->onInteractAgain.Empty() && (handle->uses % 2 == 1) == closed) ++handle->uses;
    return handle;
}

namespace {
// Whether the segment a-b (in the box's space) passes through the box: the slab test, on the
// ground only, since a walker's path runs along the floor under the door.
bool CrossesBox(nw::Vector3 a, nw::Vector3 b, nw::Vector3 center, nw::Vector3 size) {
    // t0 to t1 is the share of the segment inside the slabs tested so far; once it is empty the
    // segment misses the box.
    float t0 = 0, t1 = 1;
    const float from[2] = {a.x, a.z}, to[2] = {b.x, b.z};
    const float lo[2] = {center.x - size.x * 0.5f, center.z - size.z * 0.5f};
    const float hi[2] = {center.x + size.x * 0.5f, center.z + size.z * 0.5f};
    for (int axis = 0; axis < 2; ++axis) {
        const float d = to[axis] - from[axis];
        // A segment parallel to this slab cannot be divided by d, so it only has to lie between
        // the two faces.
        if (std::abs(d) < 1e-9f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        // From -2 to 2 across a box from -0.5 to 0.5, d is 4, enter 0.375 and leave 0.625; a
        // negative d gives them in reverse, hence the swap.
        float enter = (lo[axis] - from[axis]) / d, leave = (hi[axis] - from[axis]) / d;
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

Closed FirstClosedOnPath(const std::vector<nw::Ref<nw::NavMeshObstacle>>& doors, const std::vector<nw::Vector3>& corners,
                         float reach) {
    float left = reach;
    for (size_t i = 1; i < corners.size() && left > 0; ++i) {
        const nw::Vector3 a = corners[i - 1];
        const nw::Vector3 leg = corners[i] - a;
        const float length = leg.Magnitude();
        // The leg that outruns the reach is cut short: with reach 3 and legs of 2 and 4, the
        // second is tested over its first quarter, and left then falls below zero and ends the
        // loop.
        const nw::Vector3 b = length > left ? a + leg * (left / length) : corners[i];
        left -= length;
        for (const auto& door : doors) {
            if (!door || !door->isActiveAndEnabled() || !door->blocking()) continue;
            const nw::Transform& t = door->transform();
            // In the door's own space the box stays aligned to the axes however the door is
            // turned, which the slab test needs.
            if (CrossesBox(t.InverseTransformPoint(a), t.InverseTransformPoint(b), door->center, door->size))
                return {door.Get(), door->area() == nw::NotWalkableArea};
        }
    }
    return {};
}

bool OpenByHand(nw::SceneObject& door) {
    if (auto* d = door.GetComponent<Door>()) {
        // Tested before Open, which clears both flags itself.
        if (d->locked || d->bolted) return false;
        d->Open();
    } else if (auto* o = door.GetComponent<OpenDoor>()) {
        if (o->locked) return false;
        o->SetOpen(true);
    } else {
        return false;
    }
    if (auto* sound = door.GetComponent<nw::AudioSource>()) sound->Play();
    return true;
}

}  // namespace DoorWay
