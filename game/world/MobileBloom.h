#pragma once
// A cheap bloom on its camera: the bright parts of the picture, blurred at a quarter and an
// eighth of the screen, added back over it. The working size is taken from the screen once, when
// the first bloom is made, and kept for the run even if the resolution changes later.
#include "nw/ImageEffect.h"
#include "nw/Material.h"
#include "nw/UI.h"

class MobileBloom : public nw::ImageEffect {
    NW_COMPONENT(MobileBloom, nw::ImageEffect)
public:
    static void Bind(nw::ClassBuilder<MobileBloom>& b);

    float BloomAmount = 1;
    float BlurAmount = 2;
    float FadeAmount = 0.2f;
    nw::Material material = DefaultMaterial();  // passes 0 bright-pass, 1 blur, 2 combine

    // For slider events in the scene data.
    void Blor(nw::Ref<nw::Slider> slider);
    void Blum(nw::Ref<nw::Slider> slider);

    struct Size {
        int width, height;
    };
    // Screen width / 4 x height / 4 at first use, in whole pixels.
    static Size workingSize();

    void Awake() override;
    void OnRenderImage(const std::shared_ptr<nw::RenderTexture>& source,
                       const std::shared_ptr<nw::RenderTexture>& destination) override;

private:
    static nw::Material DefaultMaterial();
};
