#pragma once
// The guidance HUD shows and hides its parts by enabling them; a part the scene lacks is skipped.
#include "nw/Component.h"

namespace guidance {

inline void Show(nw::Component* element, bool shown) {
    if (element) element->SetEnabled(shown);
}

}  // namespace guidance
