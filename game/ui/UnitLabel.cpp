/*
 * Tests the number again in each LateUpdate and hides the unit when the reference is unset, the
 * number is inactive, or its text is empty or one space.
 */
#include "ui/UnitLabel.h"

void UnitLabel::Bind(nw::ClassBuilder<UnitLabel>& b) { b.Field("value", &UnitLabel::value); }
NW_REGISTER(UnitLabel)

void UnitLabel::LateUpdate() {
    nw::Text* unit = GetComponent<nw::Text>();
    if (!unit) return;
    const nw::Text* number = value.Get();
    const bool shown = number && number->isActiveAndEnabled() && !number->text().empty() && number->text() != " ";
    if (unit->enabled() != shown) unit->SetEnabled(shown);
}
