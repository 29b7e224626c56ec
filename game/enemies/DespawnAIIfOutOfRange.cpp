/*
 * Runs a repeating range check from OnEnable until OnDisable or a despawn ends it. A despawn
 * announces the creature, may free the current Checker, cancels the schedule and switches the
 * object off. Enabling the object again clears despawned_ and starts a new schedule, so a creature
 * can be reused.
 */
#include "enemies/DespawnAIIfOutOfRange.h"

#include "enemies/Checker.h"
#include "nw/Objects.h"

void DespawnAIIfOutOfRange::Bind(nw::ClassBuilder<DespawnAIIfOutOfRange>& b) {
    b.Field("enemyType", &DespawnAIIfOutOfRange::enemyType)
        .Property("playerTransform", &DespawnAIIfOutOfRange::playerTransform)
        .Property("despawned", &DespawnAIIfOutOfRange::despawned)
        .Field("despawnDistance", &DespawnAIIfOutOfRange::despawnDistance)
        .Method("DespawnIfOutOfRange", &DespawnAIIfOutOfRange::DespawnIfOutOfRange);
}
NW_REGISTER(DespawnAIIfOutOfRange)

namespace {
nw::Transform* FindPlayer() {
    nw::SceneObject* player = nw::Objects::FindWithTag("Player");
    return player ? &player->transform() : nullptr;
}
}  // namespace

void DespawnAIIfOutOfRange::OnEnable() {
    despawned_ = false;
    if (!playerTransform_) playerTransform_ = FindPlayer();
    // One schedule at a time, however often the creature is switched off and on.
    if (schedule_) CancelInvoke(schedule_);
    schedule_ = InvokeRepeating([this] { DespawnIfOutOfRange(); }, 3.0f, 3.0f);
}

void DespawnAIIfOutOfRange::OnDisable() {
    if (schedule_) CancelInvoke(schedule_);
    // An empty handle means nothing is scheduled, which the tests before each cancel rely on.
    schedule_ = {};
}

void DespawnAIIfOutOfRange::DespawnIfOutOfRange() {
    // A creature spawned before the player exists finds it at a later check; until then nothing
    // is measured.
    if (!playerTransform_) playerTransform_ = FindPlayer();
    if (!playerTransform_) return;
    float d = nw::Vector3::Distance(transform().position(), playerTransform_->position());
    // A creature exactly at despawnDistance stays, and so does one whose distance is not a number.
    // despawned_ keeps a repeated direct call from announcing it twice.
    if (!(d > despawnDistance) || despawned_) return;
    // Raised while this method has not yet switched the object off or set despawned_.
    if (DespawnAIEvent.HasHandlers()) DespawnAIEvent.Raise(enemyType, sceneObject());
    despawned_ = true;
    // A checker that still holds a creature keeps its flag, even when that creature is this one.
    if (Checker* checker = Checker::instance.Get(); checker && !checker->currentEnemy)
        checker->IsOccopied = false;
    if (schedule_) CancelInvoke(schedule_);
    schedule_ = {};
    // Comes last so that an OnDisable it sets off finds the handle already empty.
    sceneObject()->SetActive(false);
}
