#include "nw/UI.h"

#include <cmath>

namespace nw {

void Slider::Bind(ClassBuilder<Slider>& b) {
    // Scene data and the console's `set` write the value quietly, so loading a scene fires nothing;
    // SetValue is the notifying call, as a drag would make.
    b.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Property("normalizedValue", &Slider::normalizedValue)
        .Method<float>("SetValue", &Slider::SetValue)
        .Method<float>("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method<float>("SetNormalizedValue", &Slider::SetNormalizedValue);
}
NW_REGISTER(Slider)

float Slider::Clamp(float v) const {
    // An inverted range collapses onto minValue rather than flipping the clamp.
    float hi = maxValue < minValue ? minValue : maxValue;
    if (std::isnan(v)) v = minValue;
    v = Mathf::Clamp(v, minValue, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    if (next == value()) {
        value_ = next;
        return;
    }
    value_ = next;
    onValueChanged.Invoke(next);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value()); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

}  // namespace nw
