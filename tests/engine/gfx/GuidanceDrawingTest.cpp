// The guidance aids as the player sees them on the shipped first level: the read-out's arrow
// turns towards the objective, and the path line lies along the floor.
#include "tests/engine/gfx/RenderFixture.h"

#include "engine/gfx/UiLayout.h"
#include "nw/LineRenderer.h"
#include "nw/Objects.h"
#include "nw/Rendering.h"
#include "nw/SceneObject.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGuideW = 640, kGuideH = 360;

class GuidanceDrawingTest : public nw::test::ShippedPictureTest {
protected:
    void SetUp() override {
        // Level 1 at Baby, the player in the start room looking north (+z).
        Open(kGuideW, kGuideH,
             "prefs set difficultyLevel int 0\n"
             "scene Gameplay\n"
             "frames 2\n"
             "press /HUD/LevelStartPanel/GoButton\n"
             "seconds 0.2\n"
             "move /_FPSPlayer 0 1 2\n"
             "set /_FPSPlayer Transform.localEulerAngles [0, 0, 0]\n"
             "frames 1\n");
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

TEST_F(GuidanceDrawingTest, TheArrowTurnsTowardsAnObjectiveToTheRight) {
    // Where the arrow's head is drawn, for an objective at `target` (out of view, so the arrow
    // shows): the on-screen direction of its tip, checked against the pixels of its head.
    auto pointing = [&](const char* target) {
        game->Run(std::string("call /Level01/Puzzles/Quests QuestManager.UpdateQuestPosition \"") + target +
                  "\"\nframes 1\nset /HUD/DistanceReadout/Arrow Image.enabled true\n");
        nw::gfx::Pixels with = Draw();
        game->Run("set /HUD/DistanceReadout/Arrow Image.enabled false\n");
        nw::gfx::Pixels without = Draw();
        const nw::SceneObject* arrow = nw::Objects::Find("/HUD/DistanceReadout/Arrow");
        for (const auto& e : nw::gfx::LayOutCanvases(kGuideW, kGuideH)) {
            if (e.object != arrow) continue;
            const float dx = e.up.x, dy = -e.up.y;  // the tip's way on the screen, y down
            const float reach = 0.3f * e.rect.h;
            int drawn = 0;
            CentreOfChange(with, without, {e.pivotX + dx * reach - 1.5f, e.pivotY + dy * reach - 1.5f, 3, 3}, &drawn);
            EXPECT_GT(drawn, 0) << "the head is drawn where the turn puts it, for " << target;
            return dx;
        }
        ADD_FAILURE() << "no arrow on the screen";
        return 0.0f;
    };
    // The light switch is to the right and a little behind; the note to the left and behind.
    EXPECT_GT(pointing("/Level01/Puzzles/LightSwitch"), 0.3f) << "it points right";
    EXPECT_LT(pointing("/Level01/Puzzles/Note"), -0.3f) << "and left for an objective on the left";
}

TEST_F(GuidanceDrawingTest, ThePathLineLiesAlongTheFloor) {
    // Sent to the exit, ahead of the player, so the line is in view.
    game->Run("call /Level01/Puzzles/PathLine ActiveSwitch.SetActive true\n"
              "call /Level01/Puzzles/PathLine mapPathCreator.SetDestination \"/Level01/Exit\"\nframes 2\n");
    ASSERT_GE(nw::Objects::Find("/Level01/Puzzles/PathLine/Road")->GetComponent<nw::LineRenderer>()->positionCount(), 2);
    nw::gfx::Pixels with = Draw();
    game->Run("call /Level01/Puzzles/PathLine ActiveSwitch.SetActive false\n");
    nw::gfx::Pixels without = Draw();
    int count = 0;
    auto [cx, cy] = CentreOfChange(with, without, {0, 0, float(kGuideW), float(kGuideH)}, &count);
    ASSERT_GT(count, 30) << "the line is drawn";
    EXPECT_GT(cy, kGuideH / 2.0f) << "below the horizon: on the floor";
}

}  // namespace

namespace {

TEST_F(GuidanceDrawingTest, TheMarkerIsDrawnOverTheObjectiveOnTheScreen) {
    // The note is on the west wall: turned to face it, the read-out swaps its arrow for the marker,
    // which the read-out places by screen pixels (bottom left origin) just above the note.
    game->Run("call /Level01/Puzzles/Quests QuestManager.UpdateQuestPosition \"/Level01/Puzzles/Note\"\n"
              "set /_FPSPlayer Transform.localEulerAngles [0, 270, 0]\nframes 2\n");
    const nw::SceneObject* marker = nw::Objects::Find("/HUD/DistanceReadout/Marker");
    ASSERT_TRUE(marker->GetComponent<nw::Image>()->enabled());
    const nw::Vector3 placed = marker->transform().position();
    nw::gfx::Pixels with = Draw();
    game->Run("set /HUD/DistanceReadout/Marker Image.enabled false\n");
    nw::gfx::Pixels without = Draw();
    int count = 0;
    auto [cx, cy] = CentreOfChange(with, without, {0, 0, float(kGuideW), float(kGuideH)}, &count);
    ASSERT_GT(count, 20) << "the marker is drawn";
    EXPECT_NEAR(cx, placed.x, 3) << "where the read-out put it";
    EXPECT_NEAR(cy, kGuideH - placed.y, 3);
    // Over the note itself: the note projects to the same column, a little below.
    const nw::Vector3 note = nw::Camera::main()->WorldToScreenPoint(nw::Objects::Find("/Level01/Puzzles/Note")->transform().position());
    EXPECT_NEAR(cx, note.x, 3);
    EXPECT_GT(kGuideH - cy, note.y) << "above it";
    EXPECT_LT(kGuideH - cy, note.y + 80);
}

}  // namespace
