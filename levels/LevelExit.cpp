/*
 * Fires the exit's list on the first contact with the player and ignores other colliders.
 */
#include "levels/LevelExit.h"

#include "platform/FirstPersonKit.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

void LevelExit::Bind(nw::ClassBuilder<LevelExit>& b) {
    b.Field("onPlayerEntered", &LevelExit::onPlayerEntered).Field("used", &LevelExit::used);
}
NW_REGISTER(LevelExit)

void LevelExit::OnTriggerEnter(nw::Collider& other) {
    if (used || !other.sceneObject()->CompareTag(nw::fps::kPlayerTag)) return;
    // Set before the list runs, so an entry raised from inside it cannot fire the exit again.
    used = true;
    onPlayerEntered.Invoke();
}
