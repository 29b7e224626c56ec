/*
 * Turns the player's first entry into one event; other colliders leave the exit armed.
 */
#include "levels/LevelExit.h"

#include "nw/FirstPersonKit.h"
#include "nw/Physics.h"
#include "nw/SceneObject.h"

void LevelExit::Bind(nw::ClassBuilder<LevelExit>& b) {
    b.Field("onPlayerEntered", &LevelExit::onPlayerEntered).Field("used", &LevelExit::used);
}
NW_REGISTER(LevelExit)

void LevelExit::OnTriggerEnter(nw::Collider& other) {
    if (used || !other.sceneObject()->CompareTag(nw::fps::kPlayerTag)) return;
    // Set before the event, so a repeated trigger during a listener is ignored.
    used = true;
    onPlayerEntered.Invoke();
}
