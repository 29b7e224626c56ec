#pragma once
// A trigger volume that records whether a creature (tag "Enemy" or "TrafficCar") is inside it.
#include "nw/Component.h"
#include "nw/Physics.h"
#include "nw/SceneObject.h"

class Checker : public nw::Component {
    NW_COMPONENT(Checker, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Checker>& b);

    // The most recently enabled checker.
    static inline nw::Ref<Checker> instance;

    bool IsOccopied = false;
    nw::Ref<nw::SceneObject> currentEnemy;

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(nw::Collider& other) override;
    // Anything leaving clears it, a creature still inside or not.
    void OnTriggerExit(nw::Collider& other) override;
};
