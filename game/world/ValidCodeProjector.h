#pragma once
// Writes a keypad's code into a 3D text in the level, each time it is enabled (so the level keeps
// it off until the code is drawn, or calls UpdateUI from an event).
#include "nw/Component.h"
#include "nw/TextMesh.h"
#include "world/KeyPadController.h"

class ValidCodeProjector : public nw::Component {
    NW_COMPONENT(ValidCodeProjector, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ValidCodeProjector>& b);

    nw::Ref<nw::TextMesh> textMesh;
    nw::Ref<KeyPadController> keyPadController;

    void UpdateUI();
    void OnEnable() override;
};
