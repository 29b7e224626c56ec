/*
 * Turns trigger contacts into a flag and a reference to the creature, and publishes itself through
 * `instance`, where DespawnAIIfOutOfRange reads both and may clear the flag.
 */
#include "enemies/Checker.h"

void Checker::Bind(nw::ClassBuilder<Checker>& b) {
    b.Field("IsOccopied", &Checker::IsOccopied).Field("currentEnemy", &Checker::currentEnemy);
}
NW_REGISTER(Checker)

void Checker::OnEnable() { instance = this; }

// Discards any value the bound field was given before Start.
void Checker::Start() { IsOccopied = false; }

void Checker::OnTriggerEnter(nw::Collider& other) {
    nw::SceneObject* object = other.sceneObject();
    if (object->CompareTag("Enemy") || object->CompareTag("TrafficCar")) {
        IsOccopied = true;
        // A later arrival replaces the earlier one.
        currentEnemy = object;
    }
}

void Checker::OnTriggerExit(nw::Collider&) {
    currentEnemy = nullptr;
    IsOccopied = false;
}
