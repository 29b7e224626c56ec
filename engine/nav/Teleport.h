#pragma once
// Moving an object from outside the game (the console, tools): an object with an enabled agent is
// warped, so the agent drops its path and stands where it was put; anything else just moves.
#include "nw/Vector.h"

namespace nw {
class SceneObject;
namespace nav {
void TeleportObject(SceneObject& object, Vector3 position);
}
}  // namespace nw
