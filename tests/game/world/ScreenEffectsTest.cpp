// The scrolling texture, the portal's render texture and the bloom's passes, headless: the state
// they leave and the blits they ask for.
#include "engine/core/Engine.h"
#include "nw/Graphics.h"
#include "nw/MeshRenderer.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "nw/UI.h"
#include "world/MobileBloom.h"
#include "world/PortalTextureSetup.h"
#include "world/TextureUVOffset.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using nw::Vector2;

// Each test gets a fresh engine, so step counts start from nothing: Step(60) is one second of game
// time and Step(30) half a second. Work that a component does once it is running, such as the
// portal setup, is checked only after a Step.
class ScreenEffects : public ::testing::Test {
protected:
    nw::Engine engine;  // 60 frames a second

    // The object is switched off before the component is added and switched on again after
    // configure has run, so the component first becomes active with its fields already set. A
    // field set on the returned pointer instead would come after activation.
    template <typename T>
    static T* Make(const char* name, const std::function<void(nw::SceneObject&, T&)>& configure = {}) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        o->SetActive(false);
        T* c = o->AddComponent<T>();
        if (configure) configure(*o, *c);
        o->SetActive(true);
        return c;
    }
};

TEST_F(ScreenEffects, ScrollingTextureMovesHalfAWidthPerSecondUnwrappedAndStandsStillWhilePaused) {
    auto* scroll = Make<TextureUVOffset>("River", [](nw::SceneObject& o, TextureUVOffset& t) {
        o.AddComponent<nw::MeshRenderer>()->mesh = nw::PrimitiveType::Plane;
        t.scrollOfset = {0.5f, 0};
    });
    // A reference, not a copy: the checks below read the renderer's own material again after each
    // run of frames.
    const nw::Material& material = scroll->GetComponent<nw::MeshRenderer>()->material;
    engine.Step(60);
    EXPECT_NEAR(material.GetTextureOffset("_MainTex").x, 0.5f, 1e-3);
    EXPECT_EQ(material.textureOffset.x, material.GetTextureOffset("_MainTex").x) << "_MainTex is the main offset";

    // The time scale is set through a static call, not on this test's engine, and is put back to 1
    // below so the last five seconds count again.
    nw::Time::SetTimeScale(0);
    engine.Step(60);
    EXPECT_NEAR(material.textureOffset.x, 0.5f, 1e-3) << "paused";
    nw::Time::SetTimeScale(1);

    // One second before the pause and five after it make six moving seconds: 6 * 0.5 = 3.0. The
    // paused second adds nothing, and a wrapped offset would have come back near 0.
    engine.Step(60 * 5);
    EXPECT_NEAR(material.textureOffset.x, 3.0f, 1e-2) << "grows without bound; the texture repeats";
    EXPECT_FLOAT_EQ(material.textureOffset.y, 0);
}

TEST_F(ScreenEffects, ScrollingTextureWithoutARendererStillCountsItsOffset) {
    auto* scroll = Make<TextureUVOffset>("Bare", [](nw::SceneObject&, TextureUVOffset& t) { t.scrollOfset = {0, -1}; });
    // Half a second at -1 per second gives -0.5. With no renderer there is no material to read, so
    // the component's own offset is checked.
    engine.Step(30);
    EXPECT_NEAR(scroll->currentOffset().y, -0.5f, 1e-3);
}

TEST_F(ScreenEffects, PortalSetupGivesTheCameraAScreenSizedImageShownOnTheSurface) {
    nw::Screen::SetResolution(640, 360);
    auto* cameraB = Make<nw::Camera>("PortalCam");
    // The test keeps its own pointer to the old image, so its release count can still be read
    // after the camera has been given another one.
    auto old = std::make_shared<nw::RenderTexture>(16, 16, 0);
    cameraB->targetTexture = old;
    auto* surface = Make<nw::MeshRenderer>("PortalSurface");
    Make<PortalTextureSetup>("Portal", [&](nw::SceneObject&, PortalTextureSetup& p) {
        p.cameraB = cameraB;
        p.portalMatB = surface;
    });
    engine.Step();
    ASSERT_TRUE(cameraB->targetTexture);
    EXPECT_NE(cameraB->targetTexture, old);
    EXPECT_EQ(old->releases(), 1u) << "the camera's previous image is released";
    EXPECT_EQ(cameraB->targetTexture->width(), 640);
    EXPECT_EQ(cameraB->targetTexture->height(), 360);
    EXPECT_EQ(cameraB->targetTexture->depth(), 24);
    EXPECT_EQ(surface->material.GetTexture("_MainTex"), cameraB->targetTexture);
    EXPECT_FLOAT_EQ(cameraB->aspect(), 640.0f / 360.0f);

    // Without a camera there is nothing to show; the surface keeps its own look.
    auto* lone = Make<nw::MeshRenderer>("LoneSurface");
    Make<PortalTextureSetup>("Broken", [&](nw::SceneObject&, PortalTextureSetup& p) { p.portalMatB = lone; });
    engine.Step();
    EXPECT_FALSE(lone->material.mainTexture);
}

TEST_F(ScreenEffects, BloomDrawsItsThreePassesAtTheWorkingSizeAndReturnsItsImages) {
    auto* bloom = Make<MobileBloom>("MainCamera", [](nw::SceneObject&, MobileBloom& b) {
        b.BloomAmount = 1.5f;
        b.BlurAmount = 3;
        b.FadeAmount = 0.4f;
    });
    // Read before the resolution changes, which fixes the size. A quarter of the new resolution
    // would be 100 wider and 50 higher, so a recomputed size could not pass by chance.
    const MobileBloom::Size work = MobileBloom::workingSize();
    // Kept from first use: a later change of resolution does not move it.
    nw::Screen::SetResolution(work.width * 4 + 400, work.height * 4 + 200);
    EXPECT_EQ(MobileBloom::workingSize().width, work.width);
    EXPECT_EQ(MobileBloom::workingSize().height, work.height);

    auto source = std::make_shared<nw::RenderTexture>(1000, 800, 24);
    auto destination = std::make_shared<nw::RenderTexture>(1000, 800, 24);
    // The count before the call is the baseline, so the last check needs no assumption that it was
    // zero.
    const int inUse = nw::RenderTexture::temporariesInUse();
    // Clears the blits recorded so far, so that entry 0 below is the first pass of this call.
    nw::Graphics::ClearRecentBlits();
    bloom->OnRenderImage(source, destination);

    const auto& blits = nw::Graphics::RecentBlits();
    struct Expected {
        int pass, sw, sh, dw, dh;
    };
    // Halving w and h below is integer division, so an odd working size rounds down.
    const int w = work.width, h = work.height;
    const Expected expected[] = {
        {0, 1000, 800, w, h},          // bright-pass into the quarter-size image
        {1, w, h, w / 2, h / 2},       // blur down to an eighth
        {1, w / 2, h / 2, w, h},       // and back up
        {2, 1000, 800, 1000, 800},     // combine over the picture
    };
    // This has to stop the test on a mismatch: the loop indexes expected by the number of blits,
    // and the checks after it read entries 0 and 3.
    ASSERT_EQ(blits.size(), std::size(expected));
    for (size_t i = 0; i < blits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blits[i].pass, expected[i].pass);
        EXPECT_EQ(blits[i].sourceWidth, expected[i].sw);
        EXPECT_EQ(blits[i].sourceHeight, expected[i].sh);
        EXPECT_EQ(blits[i].destWidth, expected[i].dw);
        EXPECT_EQ(blits[i].destHeight, expected[i].dh);
        EXPECT_EQ(blits[i].shader, "MobileBloom");
    }
    // A property that was not set on the blit reads as -1, which none of the expected amounts
    // equals, so a missing value fails the check.
    const auto at = [](const nw::Graphics::BlitRecord& r, const char* name) {
        auto it = r.floats.find(nw::Shader::PropertyToID(name));
        return it == r.floats.end() ? -1.0f : it->second;
    };
    EXPECT_FLOAT_EQ(at(blits[0], "_BlurAmount"), 1.5f) << "half the blur amount";
    EXPECT_FLOAT_EQ(at(blits[0], "_FadeAmount"), 0.4f);
    EXPECT_FLOAT_EQ(at(blits[3], "_BloomAmount"), 1.5f);
    EXPECT_EQ(nw::RenderTexture::temporariesInUse(), inUse) << "every temporary image is given back";
}

TEST_F(ScreenEffects, BloomSlidersSetTheAmounts) {
    auto* bloom = Make<MobileBloom>("Cam");
    // The upper limit is raised to 5 so that both values used below, 4 and 2.5, lie within it.
    auto* slider = Make<nw::Slider>("Slider", [](nw::SceneObject&, nw::Slider& s) { s.maxValue = 5; });
    slider->SetValue(4);
    bloom->Blor(slider);
    EXPECT_FLOAT_EQ(bloom->BlurAmount, 4);
    slider->SetValue(2.5f);
    bloom->Blum(slider);
    EXPECT_FLOAT_EQ(bloom->BloomAmount, 2.5f);
    // The amount must still be the 2.5 from the call before, neither reset nor zeroed.
    bloom->Blum(nullptr);  // a lost slider changes nothing
    EXPECT_FLOAT_EQ(bloom->BloomAmount, 2.5f);
}

}  // namespace
