// The guidance aids as the player sees them on the shipped first level: the path line lies along
// the floor.
#include "tests/engine/gfx/RenderFixture.h"

#include "platform/LineRenderer.h"
#include "platform/Objects.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

namespace {

constexpr int kW = 640, kH = 360;

class GuidanceDrawingTest : public ::testing::Test {
protected:
    nw::gfx::Renderer* renderer = nullptr;
    std::unique_ptr<nw::test::ShippedGame> game;

    void SetUp() override {
        NW_REQUIRE_RENDERER(renderer);
        nw::Screen::SetResolution(kW, kH);
        nw::QualitySettings::SetQualityLevel(4);
        game = std::make_unique<nw::test::ShippedGame>();
        // Level 1 at Baby, the player in the start room looking north (+z).
        game->Run(
            "prefs set difficultyLevel int 0\n"
            "scene Gameplay\n"
            "frames 2\n"
            "press /HUD/LevelStartPanel/GoButton\n"
            "seconds 0.2\n"
            "move /_FPSPlayer 0 1 2\n"
            "set /_FPSPlayer Transform.localEulerAngles [0, 0, 0]\n"
            "frames 1\n");
    }
    void TearDown() override { nw::Screen::SetResolution(1920, 1080); }

    nw::gfx::Pixels Draw() {
        renderer->RenderFrame(kW, kH);
        return renderer->ReadPixels();
    }
};

// The centre of the pixels that differ between two pictures, within a rectangle.
std::pair<float, float> CentreOfChange(const nw::gfx::Pixels& a, const nw::gfx::Pixels& b, const nw::gfx::ScreenRect& r,
                                       int* count) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(a.height, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(a.width, int(r.x + r.w)); ++x) {
            const uint8_t* p = &a.rgba[(size_t(y) * a.width + x) * 4];
            const uint8_t* q = &b.rgba[(size_t(y) * b.width + x) * 4];
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    *count = n;
    return n ? std::pair{float(sx / n), float(sy / n)} : std::pair{0.0f, 0.0f};
}

TEST_F(GuidanceDrawingTest, ThePathLineLiesAlongTheFloor) {
    game->Run("call /Level00/Puzzles/PathLine ActiveSwitch.SetActive true\nframes 2\n");
    ASSERT_GE(nw::Objects::Find("/Level00/Puzzles/PathLine/Road")->GetComponent<nw::LineRenderer>()->positionCount(), 2);
    nw::gfx::Pixels with = Draw();
    game->Run("call /Level00/Puzzles/PathLine ActiveSwitch.SetActive false\n");
    nw::gfx::Pixels without = Draw();
    int count = 0;
    auto [cx, cy] = CentreOfChange(with, without, {0, 0, float(kW), float(kH)}, &count);
    ASSERT_GT(count, 30) << "the line is drawn";
    EXPECT_GT(cy, kH / 2.0f) << "below the horizon: on the floor";
}

}  // namespace
