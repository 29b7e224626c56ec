#pragma once
// A stand-alone arrow with its own camera and target: always turned towards the target,
// coloured by distance, swapped for a marker only when the target is in view and close.
#include "nw/Component.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"
#include "nw/UI.h"

class Intelligent2DArrow : public nw::Component {
    NW_COMPONENT(Intelligent2DArrow, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Intelligent2DArrow>& b);

    nw::Ref<nw::Transform> playerCamera;
    nw::Ref<nw::Transform> targetDestination;
    nw::Ref<nw::SceneObject> arrow2D_Object;
    nw::Ref<nw::Image> arrowImage;
    nw::Ref<nw::Image> destinatonImage;
    nw::Ref<nw::Text> distanceText;

    void Update() override;

private:
    nw::Vector3 destinationPosition{};
    float totalDistance = 0;
};
