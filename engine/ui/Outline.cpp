/*
 * Registers Outline with its colour and distance as fields reachable by name.
 */
#include "nw/UIEffects.h"

namespace nw {

void Outline::Bind(ClassBuilder<Outline>& b) {
    b.Field("effectColor", &Outline::effectColor).Field("effectDistance", &Outline::effectDistance);
}
NW_REGISTER(Outline)

}  // namespace nw
