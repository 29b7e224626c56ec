#include "nw/UI.h"

#include <cmath>

namespace nw {

void Image::Bind(ClassBuilder<Image>& b) {
    b.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("raycastTarget", &Image::raycastTarget);
}
NW_REGISTER(Image)

void Image::SetFillAmount(float value) {
    // NaN would survive a plain clamp and leave the fill undefined.
    fillAmount_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

}  // namespace nw
