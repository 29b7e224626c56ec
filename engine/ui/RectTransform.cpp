/*
 * Registers Rect and RectTransform, and derives a rectangle from its anchors, sizeDelta and pivot,
 * using the screen's size where the parent is not a RectTransform.
 */
#include "nw/UI.h"

namespace nw {

void Rect::Bind(ClassBuilder<Rect>& b) {
    b.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}
NW_REGISTER(Rect)

void RectTransform::Bind(ClassBuilder<RectTransform>& b) {
    b.Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Property("rect", &RectTransform::rect);
}
NW_REGISTER(RectTransform)

Rect RectTransform::rect() const {
    Vector2 parentSize{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (Transform* p = parent(); p && p->IsA<RectTransform>()) parentSize = static_cast<RectTransform*>(p)->size();
    // Anchors 0 and 1 under a parent 800 wide with sizeDelta -20 give 780; with pivot 0.5, x is
    // then -390.
    Vector2 size = Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace nw
