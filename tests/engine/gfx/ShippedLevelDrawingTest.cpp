// The shipped first level as the player sees it: what stands at the screen's centre, the
// player's light on the floor, the HUD's texts, the clown in front of the camera.
#include "tests/engine/gfx/RenderFixture.h"

#include "engine/gfx/UiLayout.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int kLevelW = 320, kLevelH = 180;

class ShippedLevelDrawingTest : public nw::test::ShippedPictureTest {
protected:
    void SetUp() override {
        // Ghost difficulty, level 1 started, the player in the corridor looking east.
        Open(kLevelW, kLevelH,
             "prefs set difficultyLevel int 2\n"
             "scene Gameplay\n"
             "frames 2\n"
             "press /HUD/LevelStartPanel/GoButton\n"
             "seconds 0.5\n"
             "call /_FPSPlayer FPSPlayer.Teleport [8, 1, 3]\n"
             "set /_FPSPlayer Transform.eulerAngles [0, 90, 0]\n"
             "frames 1\n");
    }
    static bool Under(nw::SceneObject* o, const char* ancestor) {
        for (nw::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
            if (t->GetSceneObject().name() == ancestor) return true;
        return false;
    }
};

TEST_F(ShippedLevelDrawingTest, TheCorridorLeadsToTheHallDoor) {
    Draw();
    // Down the corridor's middle the hall's door closes the view; just below the centre, the floor.
    nw::SceneObject* centre = renderer->ObjectAt(kLevelW / 2, kLevelH / 2);
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(Under(centre, "HallDoor")) << "found " << centre->name();
    nw::SceneObject* below = renderer->ObjectAt(kLevelW / 2, kLevelH - 5);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->name(), "CorridorFloor");
    nw::SceneObject* above = renderer->ObjectAt(kLevelW / 2, 5);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(above->name(), "Ceiling");
}

// The colour picture itself shows what the id pass finds (the id pass draws the scene again on
// its own, so it cannot see what the colour pass left out): every object found at a grid of lit
// points, once hidden, changes the colour picture there.
TEST_F(ShippedLevelDrawingTest, EveryObjectTheIdPassFindsShowsInTheColourPicture) {
    game->Run("active /HUD false\nframes 1\n");  // the canvases would cover the world
    const nw::gfx::Pixels with = Draw();
    std::map<nw::SceneObject*, std::vector<std::pair<int, int>>> seen;
    for (int y = 6; y < kLevelH; y += 12)
        for (int x = 6; x < kLevelW; x += 12) {
            if (nw::test::Luma(with, x, y) < 10) continue;  // too dark to tell what is there
            if (nw::SceneObject* o = renderer->ObjectAt(x, y)) seen[o].push_back({x, y});
        }
    ASSERT_GE(seen.size(), 4u) << "walls, floor, ceiling and the door at least";
    bool sawWall = false;  // the corridor's walls, 3 m tall, fill most of the view
    for (auto& [object, points] : seen) {
        sawWall = sawWall || object->name() == "CorridorNorth";
        object->SetActive(false);
        const nw::gfx::Pixels without = Draw();
        object->SetActive(true);
        size_t changed = 0;
        for (auto [x, y] : points)
            changed += nw::test::DifferingPixels(with, without,
                                                 {static_cast<float>(x - 1), static_cast<float>(y - 1), 3, 3}, 8) > 0;
        EXPECT_GE(changed * 2, points.size()) << object->name() << ": only " << changed << " of " << points.size()
                                              << " of its points change without it";
    }
    EXPECT_TRUE(sawWall);
}

TEST_F(ShippedLevelDrawingTest, ThePlayersLightIsWhatShowsTheFloor) {
    nw::gfx::Pixels lit = Draw();
    game->Run("call /_FPSPlayer/PlayerLight LightManager.EnableLight false\n");
    nw::gfx::Pixels dark = Draw();
    // The floor at the player's feet, between the corridor walls, below the HUD.
    float withLight = nw::test::MeanLuma(lit, kLevelW / 2 - 20, kLevelH - 25, kLevelW / 2 + 20, kLevelH - 5);
    float without = nw::test::MeanLuma(dark, kLevelW / 2 - 20, kLevelH - 25, kLevelW / 2 + 20, kLevelH - 5);
    EXPECT_GT(withLight, 40);
    EXPECT_GT(withLight, without * 3) << "with the light " << withLight << ", without " << without;
    // And near the player it is brighter than far down the corridor, where the dark takes over.
    float far = nw::test::MeanLuma(lit, kLevelW / 2 - 4, kLevelH / 2 + 6, kLevelW / 2 + 4, kLevelH / 2 + 10);
    EXPECT_GT(withLight, far * 2) << "near " << withLight << ", far " << far;
}

TEST_F(ShippedLevelDrawingTest, EveryShownHudTextLeavesItsMark) {
    nw::gfx::Pixels with = Draw();
    std::vector<std::pair<nw::Text*, std::string>> texts;
    for (nw::Text* t : nw::Objects::FindObjectsOfType<nw::Text>())
        if (t->isActiveAndEnabled() && !t->text().empty()) texts.push_back({t, t->text()});
    ASSERT_FALSE(texts.empty());
    // The same frame with each text blanked: its box must have shown something.
    std::vector<nw::gfx::UiElement> layout = renderer->uiLayout();
    for (auto& [t, s] : texts) t->SetText("");
    nw::gfx::Pixels without = Draw();
    for (auto& [t, s] : texts) {
        t->SetText(s);
        for (const nw::gfx::UiElement& e : layout)
            if (e.object == &t->GetSceneObject()) {
                EXPECT_GT(nw::test::DifferingPixels(with, without, e.rect), 3)
                    << "the text \"" << s << "\" on " << e.object->name();
            }
    }
}

// The HUD's texts, fills and pictures (the guidance arrow, the round markers) share one texture.
TEST_F(ShippedLevelDrawingTest, TheHudDrawsInOneBatch) {
    Draw();
    EXPECT_GT(renderer->stats().uiQuads, 50);
    EXPECT_EQ(renderer->stats().uiBatches, 1);
}

TEST_F(ShippedLevelDrawingTest, TheClownIsSeenWhenItStandsInFrontOfTheCamera) {
    // Into the hall, the clown three metres ahead and facing the player.
    game->Run(
        "call /_FPSPlayer FPSPlayer.Teleport [22, 1, 3]\n"
        "set /_FPSPlayer Transform.eulerAngles [0, 90, 0]\n"
        "move /Level01/KillerClown 25 0.1 3\n"
        "set /Level01/KillerClown Transform.eulerAngles [0, 270, 0]\n"
        "frames 1\n");
    nw::gfx::Pixels with = Draw();
    auto [x, y] = nw::test::PixelOf({25, 1.2f, 3});
    EXPECT_TRUE(Under(renderer->ObjectAt(x, y), "KillerClown"));
    auto [hx, hy] = nw::test::PixelOf({25, 1.93f, 3.0f});
    EXPECT_TRUE(Under(renderer->ObjectAt(hx, hy), "KillerClown"));

    game->Run("active /Level01/KillerClown false\n");
    nw::gfx::Pixels without = Draw();
    EXPECT_FALSE(Under(renderer->ObjectAt(x, y), "KillerClown"));
    // It stands out from the hall behind it, not just in the id pass.
    EXPECT_GT(
        nw::test::DifferingPixels(
            with, without, {static_cast<float>(x - 15), static_cast<float>(hy), 30, static_cast<float>(y - hy + 20)}),
        150);
}

// From the menu into a level: the loading screen's bar fills as the level loads.
TEST(ShippedLoadingDrawingTest, TheLoadingBarMoves) {
    nw::gfx::Renderer* renderer = nullptr;
    NW_REQUIRE_RENDERER(renderer);
    nw::Screen::SetResolution(kLevelW, kLevelH);
    nw::test::ShippedGame game;
    game.Run(
        "scene MainMenu\n"
        "frames 2\n"
        "press /MenuCanvas/ModeScreen/BabyButton\n"
        "press /MenuCanvas/ModeScreen/ConfirmButton\n"
        "press /MenuCanvas/BabyLevels/Levels/Level01/Button\n"
        "expect-active /RirodSceneManager/LoadingCanvas/LoadingScreen true\n");
    // How much of the bar's track is the game's red, frame by frame until the level is there.
    std::vector<int> filled;
    for (int frame = 0; frame < 30 && game.engine.ActiveScene().name() != "Gameplay"; ++frame) {
        renderer->RenderFrame(kLevelW, kLevelH);
        nw::gfx::Pixels p = renderer->ReadPixels();
        nw::SceneObject* bar = nw::Objects::Find("/RirodSceneManager/LoadingCanvas/LoadingScreen/LoadingBar");
        ASSERT_NE(bar, nullptr);
        for (const nw::gfx::UiElement& e : renderer->uiLayout())
            if (e.object == bar) {
                int y = static_cast<int>(e.rect.y + e.rect.h / 2), n = 0;
                for (int x = static_cast<int>(e.rect.x); x < static_cast<int>(e.rect.x + e.rect.w); ++x) {
                    const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
                    if (c[0] > c[1] + 60) ++n;
                }
                filled.push_back(n);
            }
        game.Run("frames 1\n");
    }
    EXPECT_EQ(game.engine.ActiveScene().name(), "Gameplay");
    ASSERT_GE(filled.size(), 2u);
    EXPECT_TRUE(std::is_sorted(filled.begin(), filled.end())) << ::testing::PrintToString(filled);
    EXPECT_GT(filled.back(), filled.front()) << ::testing::PrintToString(filled);
    nw::Screen::SetResolution(1920, 1080);
}

}  // namespace
