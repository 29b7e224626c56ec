#pragma once
// Switches on randomly drawn members of a prepared group while the player is inside its trigger
// volume, and the whole group off once the player leaves.
#include "nw/Component.h"
#include "nw/Physics.h"
#include "nw/SceneObject.h"

#include <vector>

class ActivateCreater : public nw::Component {
    NW_COMPONENT(ActivateCreater, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ActivateCreater>& b);

    std::vector<nw::Ref<nw::SceneObject>> AllCreaterTo_Enable;
    // Independent draws: a member can come up twice, so fewer may end up on.
    int NO_ofCreaterEnable = 1;

    void ActivateCreaterPack();
    void DeActivateCreaterPack();

    void OnTriggerEnter(nw::Collider& other) override;
    void OnTriggerExit(nw::Collider& other) override;
};
