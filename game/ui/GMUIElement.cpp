/*
 * Looks up the RectTransform in Initialize, which Awake calls virtually so that a derived override
 * runs at creation too.
 */
#include "ui/GMUIElement.h"

namespace RAZUDIZ::UI {

void GMUIElement::Bind(nw::ClassBuilder<GMUIElement>& b) {
    b.Property("RectTransform", &GMUIElement::RectTransformRef);
}
NW_REGISTER(GMUIElement)

void GMUIElement::Awake() { Initialize(); }

void GMUIElement::Initialize() { rectTransform = GetComponent<nw::RectTransform>(); }

}  // namespace RAZUDIZ::UI
