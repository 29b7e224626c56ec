#pragma once
// Marks a world position on the screen: follows it while it is in front of the camera and sticks
// to the screen's border, inset by a margin, when it is off screen or behind. Every step is a
// virtual call, so a derived indicator can replace any one of them.
#include "nw/UI.h"
#include "nw/Vector.h"
#include "ui/GMUIElement.h"

#include <string>

namespace RAZUDIZ::UI::Indicators {

class Indicator : public GMUIElement {
    NW_COMPONENT(Indicator, GMUIElement)
public:
    static void Bind(nw::ClassBuilder<Indicator>& b);

    virtual void ShowIndicatorAtWorldPosition(std::string text, nw::Vector3 worldPosition);
    virtual void SetInfoText(std::string text);
    virtual void SetIndicatorPosition(nw::Vector3 worldPosition);

protected:
    // Moves the element to the screen point (pixels) kept inside the margin.
    virtual void ClampIndicatorPosition(nw::Vector2 reference);
    // The smallest of x, y and 0.
    virtual float Vector3Min(nw::Vector3 vector);
    // The largest of x, y and 0.
    virtual float Vector3Max(nw::Vector3 vector);
    // The larger of the two absolute values.
    virtual float DirectionPreference(float lowerValue, float highestValue);
    // Undoes the mirror image of a point behind the camera: (1 - x, 1 - y, 0).
    virtual nw::Vector3 Vector3Invert(nw::Vector3 viewport_position);
    // Pushes the dominant positive coordinate onto the edge.
    virtual nw::Vector3 Vector3FixEdge(nw::Vector3 vector);

    nw::Ref<nw::Text> infoText;
    float padding = 100;
};

}  // namespace RAZUDIZ::UI::Indicators
