/*
 * Registers the canvas with its sorting order and scale factor.
 */
#include "nw/UI.h"

namespace nw {

void Canvas::Bind(ClassBuilder<Canvas>& b) {
    b.Field("sortingOrder", &Canvas::sortingOrder).Field("scaleFactor", &Canvas::scaleFactor);
}
NW_REGISTER(Canvas)

}  // namespace nw
