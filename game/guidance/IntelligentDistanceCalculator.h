#pragma once
// The level's distance read-out: a marker with the distance over the objective while it is in
// view, a turning arrow with the distance while it is not. The quest layer feeds its target.
#include "nw/Component.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"
#include "nw/UI.h"

class IntelligentDistanceCalculator : public nw::Component {
    NW_COMPONENT(IntelligentDistanceCalculator, nw::Component)
public:
    static void Bind(nw::ClassBuilder<IntelligentDistanceCalculator>& b);

    // The first live read-out.
    static inline nw::Ref<IntelligentDistanceCalculator> instance;

    nw::Ref<nw::Transform> playerCamera;  // replaced by the "MainCamera" object on every enable
    nw::Ref<nw::Transform> targetDestination;
    nw::Ref<nw::SceneObject> arrow2D_Object;
    nw::Ref<nw::Image> arrowImage;
    nw::Ref<nw::Image> destinatonImage;
    nw::Ref<nw::Text> distanceWithArrow_Text;
    nw::Ref<nw::Text> distanceOnDestination_Text;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    nw::Ref<nw::Transform> targetTransform;  // the last player camera seen active
    nw::Vector3 destinationPosition{};
    float totalDistance = 0;
};
