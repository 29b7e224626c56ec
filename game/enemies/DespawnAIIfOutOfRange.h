#pragma once
// Sits on a creature and, every 3 seconds, takes the creature out of play once it is farther from
// the player than despawnDistance, announcing it through the static DespawnAIEvent.
#include "enemies/DespawnAIHandlers.h"
#include "enemies/EnemyType.h"
#include "nw/Component.h"
#include "nw/Transform.h"

class DespawnAIIfOutOfRange : public nw::Component {
    NW_COMPONENT(DespawnAIIfOutOfRange, nw::Component)
public:
    static void Bind(nw::ClassBuilder<DespawnAIIfOutOfRange>& b);

    EnemyType enemyType = EnemyType::ROBOT;
    // Shared by every creature; handlers are added and removed through it.
    static inline DespawnAIHandlers DespawnAIEvent;
    float despawnDistance = 0;

    // One range check; runs on the 3-second schedule.
    void DespawnIfOutOfRange();

    nw::Ref<nw::Transform> playerTransform() const { return playerTransform_; }
    bool despawned() const { return despawned_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    nw::Ref<nw::Transform> playerTransform_;
    bool despawned_ = false;
    nw::InvokeHandle schedule_;
};
