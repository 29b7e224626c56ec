/*
 * Answers the player's entering and leaving a trigger by switching group members on and off. The
 * two pack methods are also bound by name, so they can run without the trigger. Activation does
 * not clear the group first, so repeated calls without a deactivation add to what is already on.
 */
#include "enemies/ActivateCreater.h"

#include "nw/Log.h"
#include "nw/Random.h"

void ActivateCreater::Bind(nw::ClassBuilder<ActivateCreater>& b) {
    b.Field("AllCreaterTo_Enable", &ActivateCreater::AllCreaterTo_Enable)
        .Field("NO_ofCreaterEnable", &ActivateCreater::NO_ofCreaterEnable)
        .Method("ActivateCreaterPack", &ActivateCreater::ActivateCreaterPack)
        .Method("DeActivateCreaterPack", &ActivateCreater::DeActivateCreaterPack);
}
NW_REGISTER(ActivateCreater)

void ActivateCreater::ActivateCreaterPack() {
    // An empty group leaves no valid index to draw.
    if (AllCreaterTo_Enable.empty()) {
        nw::Log::Error("ActivateCreater {}: AllCreaterTo_Enable is empty", sceneObject()->Path());
        return;
    }
    const int count = static_cast<int>(AllCreaterTo_Enable.size());
    // A zero or negative NO_ofCreaterEnable draws nothing.
    for (int i = 0; i < NO_ofCreaterEnable; ++i) {
        const auto& member = AllCreaterTo_Enable[nw::Random::Range(0, count)];
        // An unset reference still uses up its draw, so the pack can come out smaller.
        if (member) member->SetActive(true);
    }
}

void ActivateCreater::DeActivateCreaterPack() {
    for (const auto& member : AllCreaterTo_Enable)
        if (member) member->SetActive(false);
}

void ActivateCreater::OnTriggerEnter(nw::Collider& other) {
    if (other.sceneObject()->CompareTag("Player")) ActivateCreaterPack();
}

void ActivateCreater::OnTriggerExit(nw::Collider& other) {
    if (other.sceneObject()->CompareTag("Player")) DeActivateCreaterPack();
}
