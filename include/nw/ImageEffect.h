#pragma once
// A full-screen pass on a camera's object: after the camera has drawn, each enabled effect on its
// object draws the picture (source) into the next image (destination), in component order.
// Headless runs never call it.
#include "nw/Component.h"
#include "nw/RenderTexture.h"

namespace nw {

class ImageEffect : public Component {
    NW_COMPONENT(ImageEffect, Component)
public:
    static void Bind(ClassBuilder<ImageEffect>&) {}

    // Copies the source unchanged; effects draw through their own material.
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination);
};

}  // namespace nw
