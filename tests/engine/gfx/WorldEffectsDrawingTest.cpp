// Pictures of the world's effects: a portal surface showing another camera's live view, the bloom
// letting bright pixels bleed into the dark around them, lines and 3D text.
#include "tests/engine/gfx/RenderFixture.h"

#include "nw/LineRenderer.h"
#include "nw/MeshRenderer.h"
#include "nw/ParticleBurst.h"
#include "nw/SceneObject.h"
#include "nw/TextMesh.h"
#include "world/MobileBloom.h"
#include "world/PortalTextureSetup.h"

#include <gtest/gtest.h>

namespace {

using nw::Vector3;
constexpr int kW = 192, kH = 108;

class WorldEffectsDrawingTest : public ::testing::Test {
protected:
    nw::gfx::Renderer* renderer = nullptr;
    std::unique_ptr<nw::Engine> engine;

    void SetUp() override {
        NW_REQUIRE_RENDERER(renderer);
        nw::Screen::SetResolution(kW, kH);
        nw::QualitySettings::SetQualityLevel(4);
        engine = std::make_unique<nw::Engine>();
    }
    void TearDown() override {
        nw::Screen::SetResolution(1920, 1080);
        nw::QualitySettings::SetQualityLevel(2);
    }

    // A dark camera looking along +z from `at`.
    static nw::Camera* MakeCamera(const char* name, Vector3 at, bool main) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        if (main) o->SetTag("MainCamera");
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<nw::Camera>();
        c->fogDensity = 0;
        c->ambientLight = {0, 0, 0, 1};
        c->backgroundColor = {0, 0, 0, 1};
        return c;
    }
    static nw::MeshRenderer* MakeMesh(const char* name, nw::PrimitiveType mesh, Vector3 at, Vector3 size,
                                      nw::Color emission) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<nw::MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        r->material.emission = emission;
        return r;
    }
    nw::gfx::Pixels Draw() {
        renderer->RenderFrame(kW, kH);
        return renderer->ReadPixels();
    }
    static const uint8_t* At(const nw::gfx::Pixels& p, Vector3 world) {
        auto [x, y] = nw::test::PixelOf(world);
        return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    }
};

TEST_F(WorldEffectsDrawingTest, ThePortalSurfaceShowsTheOtherPlaceTheRightWayRound) {
    MakeCamera("Main Camera", {0, 0, 0}, true);
    auto* surface = MakeMesh("PortalSurface", nw::PrimitiveType::Quad, {0, 0, 3}, {2, 2, 1}, nw::Color::Black());
    // Far away: red on the left, blue on the right, seen by the portal's camera. The surface shows
    // that camera's whole view, so points 0.4 m either side of its middle show 1.2 m either side
    // of the far camera's line of sight, 3 m out.
    nw::Camera* other = MakeCamera("PortalCamera", {100, 0, 0}, false);
    MakeMesh("Red", nw::PrimitiveType::Box, {98.8f, 0, 3}, {1, 3, 0.5f}, {1, 0, 0, 1});
    MakeMesh("Blue", nw::PrimitiveType::Box, {101.2f, 0, 3}, {1, 3, 0.5f}, {0, 0, 1, 1});

    nw::gfx::Pixels before = Draw();
    EXPECT_LT(nw::test::Luma(before, kW / 2, kH / 2), 10) << "an unlit surface in the dark";

    nw::SceneObject* setup = nw::SceneObject::Create("Portal");
    setup->SetActive(false);
    auto* p = setup->AddComponent<PortalTextureSetup>();
    p->cameraB = other;
    p->portalMatB = surface;
    setup->SetActive(true);
    engine->Step();
    ASSERT_TRUE(other->targetTexture);

    nw::gfx::Pixels after = Draw();
    const uint8_t* left = At(after, {-0.4f, 0, 3});
    const uint8_t* right = At(after, {0.4f, 0, 3});
    EXPECT_GT(left[0], 150);
    EXPECT_LT(left[2], 60);
    EXPECT_GT(right[2], 150);
    EXPECT_LT(right[0], 60);
    // The portal's camera draws only into its texture: the screen still shows the main view.
    EXPECT_LT(nw::test::Luma(after, 2, 2), 10);
}

TEST_F(WorldEffectsDrawingTest, BrightPixelsBleedIntoTheDarkWithBloomOn) {
    nw::Camera* cam = MakeCamera("Main Camera", {0, 0, 0}, true);
    MakeMesh("Lamp", nw::PrimitiveType::Box, {0, 0, 5}, {0.4f, 0.4f, 0.4f}, {1, 1, 1, 1});
    engine->Step();
    // Just outside the lamp's edge.
    const Vector3 beside{0.45f, 0, 4.8f};
    nw::gfx::Pixels plain = Draw();
    EXPECT_GT(nw::test::Luma(plain, kW / 2, kH / 2), 200);
    const float darkBefore = nw::test::Luma(plain, nw::test::PixelOf(beside).first, nw::test::PixelOf(beside).second);
    EXPECT_LT(darkBefore, 5);

    auto* bloom = cam->GetSceneObject().AddComponent<MobileBloom>();
    bloom->BloomAmount = 2;
    nw::gfx::Pixels bloomed = Draw();
    const float darkAfter = nw::test::Luma(bloomed, nw::test::PixelOf(beside).first, nw::test::PixelOf(beside).second);
    EXPECT_GT(darkAfter, darkBefore + 10) << "the glow spreads past the lamp's edge";
    EXPECT_LT(nw::test::Luma(bloomed, 2, 2), 5) << "far from the lamp the dark stays dark";
    EXPECT_EQ(nw::RenderTexture::temporariesInUse(), 0);
}

TEST_F(WorldEffectsDrawingTest, LinesAndTextAreDrawnInTheWorldAndHiddenBehindWalls) {
    MakeCamera("Main Camera", {0, 0, 0}, true);
    nw::SceneObject* path = nw::SceneObject::Create("Path");
    auto* line = path->AddComponent<nw::LineRenderer>();
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = {1, 0, 0, 1};
    line->SetPositionCount(3);
    line->SetPositions({{-2, -0.8f, 4}, {0, -0.8f, 4}, {2, -0.8f, 4}});

    nw::SceneObject* sign = nw::SceneObject::Create("Code");
    sign->transform().SetPosition({0, 0.5f, 4});
    auto* text = sign->AddComponent<nw::TextMesh>();
    text->text = "4711";
    text->characterSize = 6;  // 0.6 units a line
    text->color = {0, 1, 0, 1};
    engine->Step();

    nw::gfx::Pixels p = Draw();
    const uint8_t* onLine = At(p, {1, -0.8f, 4});
    EXPECT_GT(onLine[0], 200);
    EXPECT_LT(onLine[1], 40);
    EXPECT_LT(nw::test::Luma(p, nw::test::PixelOf({1, -1.2f, 4}).first, nw::test::PixelOf({1, -1.2f, 4}).second), 5)
        << "only as wide as the line";
    // Some of the text's box is green glyph, and nothing of it shows past its ends.
    auto [x0, y0] = nw::test::PixelOf({-0.6f, 0.8f, 4});
    auto [x1, y1] = nw::test::PixelOf({0.6f, 0.2f, 4});
    int green = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) green += p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 1] > 120;
    EXPECT_GT(green, 20);
    EXPECT_LT(nw::test::Luma(p, nw::test::PixelOf({-1.5f, 0.5f, 4}).first, nw::test::PixelOf({-1.5f, 0.5f, 4}).second), 5);

    // A wall in front hides both.
    MakeMesh("Wall", nw::PrimitiveType::Box, {0, 0, 2}, {6, 4, 0.1f}, nw::Color::Black());
    engine->Step();
    nw::gfx::Pixels hidden = Draw();
    EXPECT_LT(At(hidden, {1, -0.8f, 4})[0], 10);
}

TEST_F(WorldEffectsDrawingTest, ABurstShowsItsSparksUntilTheyFade) {
    MakeCamera("Main Camera", {0, 0, 0}, true);
    nw::SceneObject* o = nw::SceneObject::Create("Burst");
    o->SetActive(false);
    o->transform().SetPosition({0, 0, 3});
    auto* burst = o->AddComponent<nw::ParticleBurst>();
    burst->speed = 0;  // all in one place, to find them
    burst->gravity = 0;
    burst->size = 0.5f;
    burst->color = {1, 1, 1, 1};
    o->SetActive(true);
    EXPECT_GT(nw::test::Luma(Draw(), kW / 2, kH / 2), 150);
    engine->Step(60);
    EXPECT_LT(nw::test::Luma(Draw(), kW / 2, kH / 2), 5);
}

}  // namespace
