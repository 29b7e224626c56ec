/*
 * Copies the keypad's code as it is at that moment; a later change shows only after another
 * UpdateUI.
 */
#include "world/ValidCodeProjector.h"

void ValidCodeProjector::Bind(nw::ClassBuilder<ValidCodeProjector>& b) {
    b.Field("textMesh", &ValidCodeProjector::textMesh)
        .Field("keyPadController", &ValidCodeProjector::keyPadController)
        .Method("UpdateUI", &ValidCodeProjector::UpdateUI);
}
NW_REGISTER(ValidCodeProjector)

void ValidCodeProjector::OnEnable() { UpdateUI(); }

void ValidCodeProjector::UpdateUI() {
    // With either reference unset, the text stays as it was.
    if (textMesh && keyPadController) textMesh->text = keyPadController->GetValidCode();
}
