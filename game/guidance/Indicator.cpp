/*
 * Turns a world position into a place for a screen element. SetIndicatorPosition projects the
 * point with the main camera, corrects it if it lies behind, scales it to pixels and hands it to
 * ClampIndicatorPosition, which moves the element. Without a main camera the element stays where
 * it was.
 */
#include "guidance/Indicator.h"

#include "nw/Rendering.h"

#include <algorithm>
#include <cmath>

namespace RAZUDIZ::UI::Indicators {

void Indicator::Bind(nw::ClassBuilder<Indicator>& b) {
    b.Field("infoText", &Indicator::infoText)
        .Field("padding", &Indicator::padding)
        .Method("ShowIndicatorAtWorldPosition", &Indicator::ShowIndicatorAtWorldPosition, {"text", "worldPosition"})
        .Method<std::string>("SetInfoText", &Indicator::SetInfoText)
        .Method<nw::Vector3>("SetIndicatorPosition", &Indicator::SetIndicatorPosition);
}
NW_REGISTER(Indicator)

void Indicator::ShowIndicatorAtWorldPosition(std::string text, nw::Vector3 worldPosition) {
    SetInfoText(std::move(text));
    SetIndicatorPosition(worldPosition);
}

void Indicator::SetInfoText(std::string text) {
    if (infoText) infoText->SetText(text);
}

void Indicator::SetIndicatorPosition(nw::Vector3 worldPosition) {
    const nw::Camera* camera = nw::Camera::main();
    if (!camera) return;
    nw::Vector3 v = camera->WorldToViewportPoint(worldPosition);
    // An inverted point could land in the middle of the screen, where clamping wouldn't move it,
    // so it is pushed to an edge first. For example (0.3, 0.4, -2) inverts to (0.7, 0.6, 0) and
    // becomes (1, 0.6, 0); on a 1920 by 1080 screen with padding 100 that ends at x 1820, y 648.
    if (v.z < 0) v = Vector3FixEdge(Vector3Invert(v));  // behind the camera
    ClampIndicatorPosition({v.x * static_cast<float>(nw::Screen::width()), v.y * static_cast<float>(nw::Screen::height())});
}

void Indicator::ClampIndicatorPosition(nw::Vector2 reference) {
    // Low wins when both bounds apply (a screen narrower than twice the margin).
    auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
    const float x = clamp(reference.x, padding, static_cast<float>(nw::Screen::width()) - padding);
    const float y = clamp(reference.y, padding, static_cast<float>(nw::Screen::height()) - padding);
    if (nw::RectTransform* rt = RectTransform()) rt->SetPosition({x, y, 0});
}

float Indicator::Vector3Min(nw::Vector3 vector) { return std::min({vector.x, vector.y, 0.0f}); }

float Indicator::Vector3Max(nw::Vector3 vector) { return std::max({vector.x, vector.y, 0.0f}); }

float Indicator::DirectionPreference(float lowerValue, float highestValue) {
    return std::max(std::fabs(lowerValue), std::fabs(highestValue));
}

nw::Vector3 Indicator::Vector3Invert(nw::Vector3 viewport_position) {
    return {1 - viewport_position.x, 1 - viewport_position.y, 0};
}

nw::Vector3 Indicator::Vector3FixEdge(nw::Vector3 vector) {
    const float highest = Vector3Max(vector);
    const float lowest = Vector3Min(vector);
    const float preference = DirectionPreference(lowest, highest);
    // Exact comparison works here because preference is one of the two magnitudes unchanged, and
    // highest is never below 0. When the negative side dominates, as in (-0.8, 0.5), the vector is
    // left alone: its negative coordinate is already off screen and the clamp brings it to the
    // margin.
    if (preference == highest) {
        if (vector.x == highest) vector.x = 1;
        if (vector.y == highest) vector.y = 1;
    }
    return vector;
}

}  // namespace RAZUDIZ::UI::Indicators
