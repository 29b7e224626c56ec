/*
 * At start, gives the camera a new target image of the current screen size and hands the same
 * image to the surface's material. The size is read once and does not follow later changes.
 */
#include "world/PortalTextureSetup.h"

#include "nw/UI.h"

#include <memory>

void PortalTextureSetup::Bind(nw::ClassBuilder<PortalTextureSetup>& b) {
    b.Field("cameraB", &PortalTextureSetup::cameraB).Field("portalMatB", &PortalTextureSetup::portalMatB);
}
NW_REGISTER(PortalTextureSetup)

void PortalTextureSetup::Start() {
    nw::Camera* camera = cameraB.Get();
    if (!camera) return;  // nothing to draw the view
    if (camera->targetTexture) camera->targetTexture->Release();
    camera->targetTexture = std::make_shared<nw::RenderTexture>(nw::Screen::width(), nw::Screen::height(), 24);
    if (nw::MeshRenderer* surface = portalMatB.Get()) surface->material.SetTexture("_MainTex", camera->targetTexture);
}
