// Canvases on screens of other sizes than the authored one, and presses by pointer or touch.
#include "engine/gfx/Font.h"
#include "engine/gfx/UiDraw.h"
#include "engine/gfx/UiLayout.h"
#include "engine/input/PointerPresses.h"

#include "engine/core/Engine.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/UIEffects.h"
#include "tests/engine/TestContent.h"

#include <gtest/gtest.h>

namespace {

// Counts the clicks the scene's event lists deliver.
class ClickCounter : public nw::Component {
    NW_COMPONENT(ClickCounter, nw::Component)
public:
    int clicks = 0;
    void Click() { ++clicks; }
    static void Bind(nw::ClassBuilder<ClickCounter>& b) { b.Method("Click", &ClickCounter::Click); }
};
NW_REGISTER(ClickCounter)

// Authored at 1920x1080: a pause button at the top right, a panel with a labelled button, a
// full-screen stretched shade (off), a slider and a toggle.
const char* kCanvas =
    R"({"name": "Hud", "components": [{"class": "RectTransform", "fields": {"sizeDelta": [1920, 1080]}}, {"class": "Canvas"}, {"class": "ClickCounter"}],
  "id": "hud",
  "children": [
    {"name": "Pause", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [810, 480], "sizeDelta": [300, 120]}},
        {"class": "Image"}, {"class": "Button", "fields": {"onClick": [{"target": {"ref": "hud"}, "call": "ClickCounter.Click"}]}}]},
    {"name": "Panel", "components": [{"class": "RectTransform", "fields": {"sizeDelta": [600, 400]}}, {"class": "Image"}],
     "children": [
       {"name": "Go", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [200, 80]}},
           {"class": "Image"}, {"class": "Button", "fields": {"onClick": [{"target": {"ref": "hud"}, "call": "ClickCounter.Click"}]}}],
        "children": [{"name": "Label", "components": [{"class": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"class": "Text", "fields": {"text": "Go"}}]}]}
     ]},
    {"name": "Shade", "active": false, "components": [{"class": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"class": "Image", "fields": {"color": [0, 0, 0, 0.5]}}]},
    {"name": "Volume", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [0, -400], "sizeDelta": [1000, 40]}},
        {"class": "Slider", "fields": {"minValue": 0, "maxValue": 10}}]},
    {"name": "Sound", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [-800, -400], "sizeDelta": [60, 60]}}, {"class": "Toggle"}]}
  ]})";

class UiLayoutTest : public ::testing::Test {
protected:
    nw::test::TestContent content;
    nw::Engine engine{nw::EngineOptions{.contentDir = content.dir()}};

    void SetUp() override {
        content.WriteSceneList({{"Test", "scenes/Test.json"}});
        content.Write("scenes/Test.json", nw::test::SceneFile({kCanvas}));
        nw::LoadError listError;
        ASSERT_TRUE(engine.content().LoadSceneList(&listError)) << listError.ToString();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    }
    void TearDown() override {
        nw::Screen::SetResolution(1920, 1080);
        nw::gfx::SetLegibility(0, 0);
    }

    static nw::gfx::ScreenRect RectOf(const std::vector<nw::gfx::UiElement>& layout, const char* name) {
        for (const nw::gfx::UiElement& e : layout)
            if (e.object->name() == name) return e.rect;
        ADD_FAILURE() << name << " is not laid out";
        return {};
    }
    static int Clicks() { return nw::Objects::Find("Hud")->GetComponent<ClickCounter>()->clicks; }
};

void ExpectRect(nw::gfx::ScreenRect got, nw::gfx::ScreenRect want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

TEST_F(UiLayoutTest, TheAuthoredLayoutScalesToFitTheScreen) {
    // Same shape, two thirds the size: everything two thirds, from the top left.
    auto layout = nw::gfx::LayOutCanvases(1280, 720);
    ExpectRect(RectOf(layout, "Pause"), {1080, 0, 200, 80}, "pause at 1280x720");
    ExpectRect(RectOf(layout, "Go"), {573.33f, 400, 133.33f, 53.33f}, "go at 1280x720");
    ExpectRect(RectOf(layout, "Label"), RectOf(layout, "Go"), "the label fills its button");
    // A 4:3 screen: the width decides, the layout stays centred and nothing leaves the screen.
    nw::Objects::Find("Shade", true)->SetActive(true);
    layout = nw::gfx::LayOutCanvases(1024, 768);
    const float s = 1024.0f / 1920;
    ExpectRect(RectOf(layout, "Pause"), {(960 + 810 - 150) * s, 384 - (480 + 60) * s, 300 * s, 120 * s},
               "pause at 1024x768");
    ExpectRect(RectOf(layout, "Shade"), {0, 0, 1024, 768}, "a stretched image spans the screen");
}

TEST_F(UiLayoutTest, APhoneScreenKeepsTheLeastScaleAndADecorationTakesNoPress) {
    // 844x390 would fit the layout at 0.36; the least scale makes it 0.4, about the centre.
    nw::gfx::SetLegibility(0.4f, 12);
    auto layout = nw::gfx::LayOutCanvases(844, 390);
    ExpectRect(RectOf(layout, "Go"), {422 - 40, 195 + 100 * 0.4f - 16, 80, 32}, "go at 844x390");
    // The pause button, authored at the top edge, would cross it: it is moved down onto the screen.
    ExpectRect(RectOf(layout, "Pause"), {(1055 + 810 - 150) * 0.4f, 0, 120, 48}, "pause kept on the screen");
    // The full-screen shade covers the button; only drawn (raycastTarget off), it lets presses through.
    nw::SceneObject* shade = nw::Objects::Find("Shade", true);
    shade->SetActive(true);
    const nw::gfx::ScreenRect go = RectOf(layout, "Go");
    layout = nw::gfx::LayOutCanvases(844, 390);
    EXPECT_FALSE(nw::gfx::PressAt(layout, go.x + 5, go.y + 5)) << "the shade covers the button";
    shade->GetComponent<nw::Image>()->raycastTarget = false;
    EXPECT_TRUE(nw::gfx::PressAt(layout, go.x + 5, go.y + 5));
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(UiLayoutTest, PressesReachTheControlUnderThePointer) {
    auto layout = nw::gfx::LayOutCanvases(1280, 720);
    // On the button's label: the button beneath fires.
    EXPECT_TRUE(nw::gfx::PressAt(layout, 640, 420));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(nw::gfx::PressAt(layout, 1275, 5));  // the pause button's corner
    EXPECT_EQ(Clicks(), 2);
    // The panel around the button takes the press and nothing fires; nor where nothing is.
    EXPECT_FALSE(nw::gfx::PressAt(layout, 640, 300));
    EXPECT_FALSE(nw::gfx::PressAt(layout, 20, 20));
    EXPECT_EQ(Clicks(), 2);
    // A slider takes the value under the pointer; a toggle flips.
    auto volume = RectOf(layout, "Volume");
    EXPECT_TRUE(nw::gfx::PressAt(layout, volume.x + volume.w * 0.25f, volume.y + volume.h / 2));
    EXPECT_NEAR(nw::Objects::Find("Volume")->GetComponent<nw::Slider>()->value(), 2.5f, 0.01f);
    auto sound = RectOf(layout, "Sound");
    EXPECT_TRUE(nw::gfx::PressAt(layout, sound.x + 2, sound.y + 2));
    EXPECT_FALSE(nw::Objects::Find("Sound")->GetComponent<nw::Toggle>()->isOn());
}

TEST_F(UiLayoutTest, CoveredOrUnusableControlsDoNotFire) {
    nw::Objects::Find("Shade", true)->SetActive(true);
    auto layout = nw::gfx::LayOutCanvases(1280, 720);
    EXPECT_FALSE(nw::gfx::PressAt(layout, 640, 420));  // the shade lies over everything
    nw::Objects::Find("Shade", true)->SetActive(false);
    layout = nw::gfx::LayOutCanvases(1280, 720);
    nw::Objects::Find("Go")->GetComponent<nw::Button>()->interactable = false;
    EXPECT_FALSE(nw::gfx::PressAt(layout, 640, 420));
    nw::Objects::Find("Volume")->GetComponent<nw::Slider>()->interactable = false;
    auto volume = RectOf(layout, "Volume");
    EXPECT_FALSE(nw::gfx::PressAt(layout, volume.x + volume.w * 0.75f, volume.y + 5));
    EXPECT_EQ(nw::Objects::Find("Volume")->GetComponent<nw::Slider>()->value(), 0);
    // A panel switched off after the layout was made hides its button from presses.
    nw::Objects::Find("Panel")->SetActive(false);
    nw::Objects::Find("Go", true)->GetComponent<nw::Button>()->interactable = true;
    EXPECT_FALSE(nw::gfx::PressAt(layout, 640, 420));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(UiLayoutTest, APressCountsWhereThePointerIsLetGo) {
    auto layout = nw::gfx::LayOutCanvases(1280, 720);
    nw::PointerPresses presses;
    // Down and up on the button: one click, on the release.
    presses.Down(layout, 640, 420);
    EXPECT_EQ(Clicks(), 0);
    presses.Up(layout, 645, 425);
    EXPECT_EQ(Clicks(), 1);
    // Slid off before letting go, or going down elsewhere and up on it: nothing.
    presses.Down(layout, 640, 420);
    presses.Up(layout, 20, 20);
    presses.Down(layout, 20, 20);
    presses.Up(layout, 640, 420);
    EXPECT_EQ(Clicks(), 1);
    // A slider follows the pointer while held, and stays when let go.
    auto volume = RectOf(layout, "Volume");
    float y = volume.y + volume.h / 2;
    presses.Down(layout, volume.x + volume.w * 0.1f, y);
    EXPECT_NEAR(nw::Objects::Find("Volume")->GetComponent<nw::Slider>()->value(), 1, 0.01f);
    presses.Move(layout, volume.x + volume.w * 0.8f, y);
    presses.Up(layout, volume.x + volume.w * 0.8f, y);
    EXPECT_NEAR(nw::Objects::Find("Volume")->GetComponent<nw::Slider>()->value(), 8, 0.01f);
    EXPECT_EQ(Clicks(), 1);
}

}  // namespace

namespace {

// Code that places an element by screen pixels (bottom left origin, as a marker over a world point
// is placed) moves its rectangle there, children and all; an element back at zero follows its anchors.
TEST_F(UiLayoutTest, AnElementPlacedByPixelsHasItsPivotThere) {
    nw::Screen::SetResolution(1280, 720);
    nw::SceneObject* go = nw::Objects::Find("/Hud/Panel/Go");
    ASSERT_TRUE(go);
    go->transform().SetPosition({100, 50, 0});
    auto layout = nw::gfx::LayOutCanvases(1280, 720);
    const float s = 1280.0f / 1920.0f;
    ExpectRect(RectOf(layout, "Go"), {100 - 100 * s, 720 - 50 - 40 * s, 200 * s, 80 * s}, "placed by pixels");
    ExpectRect(RectOf(layout, "Label"), {100 - 100 * s, 720 - 50 - 40 * s, 200 * s, 80 * s}, "its label with it");
    go->transform().SetLocalPosition({0, 0, 0});
    layout = nw::gfx::LayOutCanvases(1280, 720);
    ExpectRect(RectOf(layout, "Go"), {640 - 100 * s, 360 + 100 * s - 40 * s, 200 * s, 80 * s}, "back on its anchors");
}

// An outline draws the graphic four more times beneath it, in its colour (times the graphic's
// alpha), shifted by its distance (canvas units, y up) to each diagonal.
TEST_F(UiLayoutTest, AnOutlineDrawsFourShiftedCopiesBeneath) {
    nw::SceneObject* pause = nw::Objects::Find("/Hud/Pause");
    ASSERT_TRUE(pause);
    pause->GetComponent<nw::Image>()->color = {1, 1, 1, 0.5f};
    auto* outline = pause->AddComponent<nw::Outline>();
    outline->effectColor = {1, 0, 0, 1};
    outline->effectDistance = {2, -3};
    auto layout = nw::gfx::LayOutCanvases(1920, 1080);
    const nw::gfx::ScreenRect r = RectOf(layout, "Pause");
    std::vector<nw::gfx::UiQuad> quads;
    for (const nw::gfx::UiQuad& q : nw::gfx::BuildUiQuads(layout, nullptr, {}))
        if (q.x0 > r.x - 10 && q.x1 < r.x + r.w + 10 && q.y0 > r.y - 10 && q.y1 < r.y + r.h + 10) quads.push_back(q);
    ASSERT_EQ(quads.size(), 5u);
    std::vector<std::pair<float, float>> shifts;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quads[i].color, (nw::Color{1, 0, 0, 0.5f}));
        shifts.push_back({quads[i].x0 - r.x, quads[i].y0 - r.y});
    }
    EXPECT_EQ(shifts, (std::vector<std::pair<float, float>>{{2, 3}, {2, -3}, {-2, 3}, {-2, -3}}));
    EXPECT_EQ(quads[4].color, (nw::Color{1, 1, 1, 0.5f})) << "the graphic itself on top";
    const size_t withOutline = nw::gfx::BuildUiQuads(layout, nullptr, {}).size();
    outline->SetEnabled(false);
    EXPECT_EQ(nw::gfx::BuildUiQuads(layout, nullptr, {}).size(), withOutline - 4) << "a disabled outline draws nothing";
}

}  // namespace

namespace {

// A turned element's quads turn about its pivot: a quarter turn lays a tall image on its side, and
// the half turn about y that the distance arrow carries mirrors it.
TEST(UiTurn, QuadsTurnAboutThePivotAndAHalfTurnAboutYMirrors) {
    nw::gfx::UiQuad q{90, 80, 110, 120, 0, 0, 1, 1, nw::Color::White(), 0};
    q.pivotX = 100;
    q.pivotY = 100;
    q.turned = true;
    const nw::Quaternion quarter = nw::Quaternion::Euler(0, 0, 90);  // counter-clockwise on the screen
    const nw::Vector3 r = quarter * nw::Vector3{1, 0, 0}, u = quarter * nw::Vector3{0, 1, 0};
    q.right = {r.x, r.y};
    q.up = {u.x, u.y};
    // The top middle (the tip of an arrow pointing up) goes to the left of the pivot.
    nw::Vector2 tip = q.Place(100, 80);
    EXPECT_NEAR(tip.x, 80, 1e-4);
    EXPECT_NEAR(tip.y, 100, 1e-4);

    const nw::Quaternion arrow = nw::Quaternion::Euler(0, 180, 90);  // as the read-out sets it
    const nw::Vector3 ar = arrow * nw::Vector3{1, 0, 0}, au = arrow * nw::Vector3{0, 1, 0};
    q.right = {ar.x, ar.y};
    q.up = {au.x, au.y};
    tip = q.Place(100, 80);
    EXPECT_NEAR(tip.x, 120, 1e-4) << "a positive angle turns the arrow clockwise: it points right";
    EXPECT_NEAR(tip.y, 100, 1e-4);
}

}  // namespace
