#pragma once
// The camera that renders the view seen through one portal of the place at the other: it keeps
// the player camera's offset from the far portal and looks the way the player looks, turned by
// the angle between the portals.
#include "nw/Component.h"
#include "nw/Transform.h"

class PortalCamera : public nw::Component {
    NW_COMPONENT(PortalCamera, nw::Component)
public:
    static void Bind(nw::ClassBuilder<PortalCamera>& b);

    nw::Ref<nw::Transform> playerCamera;  // the main camera's, from the start
    nw::Ref<nw::Transform> portal;
    nw::Ref<nw::Transform> otherPortal;

    void Start() override;
    void Update() override;
};
