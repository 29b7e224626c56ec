#pragma once
// Gives the portal's camera a screen-sized image to draw into and shows that image on the portal
// surface. `portalMatB` is the surface's renderer: its material gets the image as main texture.
#include "nw/Component.h"
#include "nw/MeshRenderer.h"
#include "nw/Rendering.h"

class PortalTextureSetup : public nw::Component {
    NW_COMPONENT(PortalTextureSetup, nw::Component)
public:
    static void Bind(nw::ClassBuilder<PortalTextureSetup>& b);

    nw::Ref<nw::Camera> cameraB;
    nw::Ref<nw::MeshRenderer> portalMatB;

    void Start() override;
};
