/*
 * Draws a bloom over the camera's picture in three material passes: pass 0 fills a small image
 * from the source, pass 1 blurs it down and up again, and pass 2 joins the result with the
 * untouched source. The working size and shader property ids sit in one record for the whole run,
 * which Awake requests early and OnRenderImage reads. The slider handlers only change fields;
 * these reach the material when the next image is rendered.
 */
#include "world/MobileBloom.h"

#include "nw/Application.h"
#include "nw/Graphics.h"

namespace {
// Shared by every bloom of the run and fixed on first use, as the working size is.
struct Shared {
    MobileBloom::Size size;
    int bloomAmount, blurAmount, fadeAmount, bloomTex;
};
const Shared& TheShared() {
    // Only the address of this byte counts, as the key under which the run's record is found.
    static const char key = 0;
    return nw::Application::RunShared<Shared>(&key, [] {
        // Whole-number division drops the remainder: 1920x1080 gives 480x270, and a width of 1366
        // gives 341.
        return Shared{{nw::Screen::width() / 4, nw::Screen::height() / 4}, nw::Shader::PropertyToID("_BloomAmount"),
                      nw::Shader::PropertyToID("_BlurAmount"), nw::Shader::PropertyToID("_FadeAmount"),
                      nw::Shader::PropertyToID("_BloomTex")};
    });
}
}  // namespace

void MobileBloom::Bind(nw::ClassBuilder<MobileBloom>& b) {
    b.Field("BloomAmount", &MobileBloom::BloomAmount)
        .Field("BlurAmount", &MobileBloom::BlurAmount)
        .Field("FadeAmount", &MobileBloom::FadeAmount)
        .Field("material", &MobileBloom::material)
        .Method("Blor", &MobileBloom::Blor)
        .Method("Blum", &MobileBloom::Blum);
}
NW_REGISTER(MobileBloom)

nw::Material MobileBloom::DefaultMaterial() {
    nw::Material m;
    m.shader = "MobileBloom";
    return m;
}

MobileBloom::Size MobileBloom::workingSize() { return TheShared().size; }

void MobileBloom::Blor(nw::Ref<nw::Slider> slider) {
    // An empty reference leaves the amount as it was.
    if (slider) BlurAmount = slider->value();
}

void MobileBloom::Blum(nw::Ref<nw::Slider> slider) {
    if (slider) BloomAmount = slider->value();
}

void MobileBloom::Awake() { TheShared(); }

void MobileBloom::OnRenderImage(const std::shared_ptr<nw::RenderTexture>& source,
                                const std::shared_ptr<nw::RenderTexture>& destination) {
    const Shared& s = TheShared();
    using nw::RenderTexture;
    // The shader gets half the field, so the default of 2 arrives as 1.
    material.SetFloat(s.blurAmount, BlurAmount * 0.5f);
    material.SetFloat(s.fadeAmount, FadeAmount);
    auto a = RenderTexture::GetTemporary(s.size.width, s.size.height, 0);
    nw::Graphics::Blit(source, a, material, 0);
    auto b = RenderTexture::GetTemporary(s.size.width / 2, s.size.height / 2, 0);
    nw::Graphics::Blit(a, b, material, 1);
    // Pass 1 has read this image by now, so it goes back before the next one of its size is
    // requested.
    RenderTexture::ReleaseTemporary(a);
    auto c = RenderTexture::GetTemporary(s.size.width, s.size.height, 0);
    nw::Graphics::Blit(b, c, material, 1);
    RenderTexture::ReleaseTemporary(b);
    material.SetFloat(s.bloomAmount, BloomAmount);
    material.SetTexture(s.bloomTex, c);
    nw::Graphics::Blit(source, destination, material, 2);
    // The material must not keep the pooled image alive past its return.
    material.SetTexture(s.bloomTex, nullptr);
    RenderTexture::ReleaseTemporary(c);
}
