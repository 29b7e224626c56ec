#pragma once
// What a door means to the creatures' navigation. A closed door's way leaves the paths of walkers
// that cannot open doors; the clown may still plan through a closed door that is not locked, and
// stops to open it when it comes to it. A locked door keeps every walker (and every path) out.
// A door carries a NavMeshObstacle over its way; one without has nothing to switch.
#include "nw/NavAgent.h"
#include "nw/SceneObject.h"

#include <vector>

namespace nw::fps {
class Interactable;
}

namespace DoorWay {

// The area a closed, unlocked door's way counts as.
constexpr int kClosedDoorArea = 2;
// The area mask of walkers that cannot open a door.
constexpr int kCannotOpenDoors = nw::AllAreas & ~(1 << kClosedDoorArea);

// Switches the door way's floor for the door's state.
void Show(nw::SceneObject& door, bool closed, bool locked);

// Keeps the handle on the door (its Interactable, if it alternates open and close) offering what
// the door's state calls for, whoever moved the door last (the clown, the level, a restored game):
// "Close the door" on an open one. Returns the handle, if any.
nw::fps::Interactable* KeepHandleInStep(nw::SceneObject& door, bool closed);

struct Closed {
    nw::NavMeshObstacle* obstacle = nullptr;
    bool locked = false;
    explicit operator bool() const { return obstacle != nullptr; }
};

// The first closed door whose way the path (its corners from where the walker stands) crosses
// within `reach` of its start, among `doors`.
Closed FirstClosedOnPath(const std::vector<nw::Ref<nw::NavMeshObstacle>>& doors, const std::vector<nw::Vector3>& corners,
                         float reach);

// Opens a door of either kind as a hand on its handle would, with its sound. False for a door that
// is locked or bolted, or has no door of a known kind.
bool OpenByHand(nw::SceneObject& door);

}  // namespace DoorWay
