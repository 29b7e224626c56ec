// Drawing a small scene of its own: what the id pass sees, lights and their cones, shadows and
// the quality level, and the picture against a stored one.
#include "tests/engine/gfx/RenderFixture.h"

#include "engine/gfx/Textures.h"
#include "nw/MeshRenderer.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "tests/engine/TestContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// Builds tiny scenes from JSON, draws them offscreen and checks pixels, object ids and frame
// statistics against what the lights and quality settings should give. The drawing tests share one
// path: the fixture fixes screen size and quality, Load writes the JSON to a test content folder,
// loads it and steps the engine once, and Draw renders a frame and hands back its pixels. Ids and
// statistics are asked of the renderer after a Draw, so a changed setting or object needs another
// Draw before it can be checked. The last test draws nothing and checks only how names in scene
// data are read.
constexpr int kSceneW = 192, kSceneH = 108;

// A floor, a pillar in the middle, a lamp; the camera looks at the pillar from 5 m away.
const char* kCamera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, -5], "rotation": [10, 0, 0],
    "components": [{"class": "Camera", "fields": {"fogDensity": 0, "ambientLight": [0, 0, 0, 1], "backgroundColor": [0, 0, 0, 1]}}]})";
// Centred at -0.1 and 0.2 thick, so its top is at y = 0 and floor points in the tests can be
// written with a height of zero. It reaches 10 m from the origin each way.
const char* kFloor = R"({"name": "Floor", "position": [0, -0.1, 0], "components": [{"class": "MeshRenderer",
    "fields": {"mesh": "box", "size": [20, 0.2, 20], "material": {"color": [0.8, 0.8, 0.8, 1]}}}]})";
// Stands on the floor from y = 0 to 2, with its front face at z = -0.5, towards the camera.
const char* kPillar = R"({"name": "Pillar", "position": [0, 1, 0], "components": [{"class": "MeshRenderer",
    "fields": {"mesh": "box", "size": [1, 2, 1], "material": {"color": [0.9, 0.3, 0.2, 1]}}}]})";
const char* kLamp =
    R"({"name": "Lamp", "position": [0, 3, -3], "components": [{"class": "Light", "fields": {"range": 15, "intensity": 1.5}}]})";

class SceneDrawingTest : public ::testing::Test {
protected:
    // Shared between tests and not owned here; it stays null when no renderer can be made.
    nw::gfx::Renderer* renderer = nullptr;
    // Declared before the engine so that it is destroyed after it: the engine is given this folder
    // as its content directory.
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;

    // Puts the global screen and quality settings into a known state before the engine is made.
    // Tests that need another level or no shadows change them afterwards.
    void SetUp() override {
        // On a skip or failure the macro returns from SetUp, and GoogleTest then leaves out the
        // test body but still calls TearDown.
        NW_REQUIRE_RENDERER(renderer);
        // PixelOf flips rows using the screen's height, so the screen must have the size Draw
        // renders at; otherwise the sampled pixels would not match the world points.
        nw::Screen::SetResolution(kSceneW, kSceneH);
        nw::QualitySettings::SetQualityLevel(4);
        nw::QualitySettings::SetShadows(true);
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
    }
    // These settings are static and outlive the fixture, so they are put back for the tests that
    // follow. It does not touch the engine or renderer, so it also works after SetUp has stopped
    // early.
    void TearDown() override {
        nw::Screen::SetResolution(1920, 1080);
        nw::QualitySettings::SetQualityLevel(2);
        nw::QualitySettings::SetShadows(true);
    }
    // Takes one JSON string per scene object and makes them the only scene in the list, hence
    // index 0. The files must be written before the list is loaded, and the list loaded before the
    // scene.
    void Load(const std::vector<std::string>& objects) {
        content.WriteSceneList({{"Test", "scenes/Test.json"}});
        content.Write("scenes/Test.json", nw::test::SceneFile(objects));
        nw::LoadError listError;
        ASSERT_TRUE(engine->content().LoadSceneList(&listError)) << listError.ToString();
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow(0, &error)) << error;
        engine->Step();
    }
    nw::gfx::Pixels Draw() {
        renderer->RenderFrame(kSceneW, kSceneH);
        return renderer->ReadPixels();
    }
};

TEST_F(SceneDrawingTest, TheIdPassNamesWhatIsDrawnWhere) {
    Load({kCamera, kFloor, kPillar, kLamp});
    Draw();
    auto name = [&](int x, int y) {
        nw::SceneObject* o = renderer->ObjectAt(x, y);
        return o ? o->name() : std::string("nothing");
    };
    // The middle of the pillar's front face: half of its 1 m depth brings the face to z = -0.5.
    auto [px, py] = nw::test::PixelOf({0, 1, -0.5f});
    EXPECT_EQ(name(px, py), "Pillar");
    EXPECT_EQ(name(kSceneW / 2, kSceneH - 2), "Floor");
    EXPECT_EQ(name(kSceneW / 2, 1), "nothing");  // above the horizon there is only the background
    EXPECT_EQ(name(-1, 0), "nothing");      // off the picture
    // Switched off, it is no longer drawn and the floor behind it shows.
    nw::Objects::Find("Pillar")->SetActive(false);
    // The ids belong to the last picture drawn, so switching the pillar off shows only after a new
    // one.
    Draw();
    // The line of sight through the old point falls 0.6 m over 4.5 m, so without the pillar it
    // meets the floor 12 m from the camera, at z = 7 and still short of the edge at z = 10. Ten
    // rows further down the picture it lands nearer still.
    EXPECT_EQ(name(px, py + 10), "Floor");
}

TEST_F(SceneDrawingTest, LightsReachAsFarAsTheirRangeAndSpotsOnlyInTheirCone) {
    // A spot light straight down on the right; none elsewhere.
    Load({kCamera, kFloor,
          R"({"name": "Spot", "position": [2, 4, 0], "rotation": [90, 0, 0], "components": [{"class": "Light",
              "fields": {"type": "spot", "spotAngle": 30, "range": 10, "intensity": 2}}]})"});
    nw::gfx::Pixels p = Draw();
    auto [ix, iy] = nw::test::PixelOf({2, 0, 0});
    // This point is 4 m to the side of a light 4 m up, so 45 degrees off its axis and outside the
    // cone. It is about 5.7 m from the light, within the range of 10, so only the cone can keep it
    // dark.
    auto [ox, oy] = nw::test::PixelOf({-2, 0, 0});
    // The upper bounds are exclusive, so this averages 5 x 5 pixels around the point.
    float inside = nw::test::MeanLuma(p, ix - 2, iy - 2, ix + 3, iy + 3);
    float outside = nw::test::MeanLuma(p, ox - 2, oy - 2, ox + 3, oy + 3);
    EXPECT_GT(inside, 60);
    // Close to black is a fair demand because kCamera turns off ambient light and fog and this
    // scene has no other lamp.
    EXPECT_LT(outside, 3);

    // A point light shines all round, but not past its range.
    nw::Objects::Find("Spot")->GetComponent<nw::Light>()->type = nw::LightType::Point;
    p = Draw();
    EXPECT_GT(nw::test::MeanLuma(p, ox - 2, oy - 2, ox + 3, oy + 3), 10);
    nw::Objects::Find("Spot")->GetComponent<nw::Light>()->range = 3.5f;  // the floor is 4 m below
    p = Draw();
    EXPECT_LT(nw::test::MeanLuma(p, ix - 2, iy - 2, ix + 3, iy + 3), 1);
}

TEST_F(SceneDrawingTest, ShadowsFollowTheSettingAndTheQualityLevel) {
    // A spot light above a floating slab: the floor under the slab is in its shadow.
    Load(
        {kCamera, kFloor,
         R"({"name": "Slab", "position": [0, 1.5, 1], "components": [{"class": "MeshRenderer", "fields": {"mesh": "box", "size": [1.2, 0.1, 1.2]}}]})",
         R"({"name": "Spot", "position": [0, 4, 1], "rotation": [90, 0, 0], "components": [{"class": "Light",
              "fields": {"type": "spot", "spotAngle": 80, "range": 12, "intensity": 2, "shadows": true}}]})"});
    // The slab reaches 0.6 m from its centre and its top is 2.45 m below the light, so on the
    // floor, 4 m below, the shadow reaches about 0.6 * 4 / 2.45 = 0.98 m. This point is 0.5 m from
    // the centre, well within it.
    auto [sx, sy] = nw::test::PixelOf({0, 0, 1.5f});
    // The shadow's spot must be floor, not the slab itself, for the test to mean anything.
    Draw();
    ASSERT_EQ(renderer->ObjectAt(sx, sy)->name(), "Floor");

    nw::gfx::Pixels shadowed = Draw();
    EXPECT_TRUE(renderer->stats().shadowMap);
    nw::QualitySettings::SetShadows(false);
    nw::gfx::Pixels plain = Draw();
    EXPECT_FALSE(renderer->stats().shadowMap);
    // Shadows are switched on again first, so that the low level alone accounts for the missing
    // shadow map.
    nw::QualitySettings::SetShadows(true);
    nw::QualitySettings::SetQualityLevel(1);  // too low for shadow maps
    Draw();
    EXPECT_FALSE(renderer->stats().shadowMap);

    float inShadow = nw::test::MeanLuma(shadowed, sx - 1, sy - 1, sx + 2, sy + 2);
    float unshadowed = nw::test::MeanLuma(plain, sx - 1, sy - 1, sx + 2, sy + 2);
    // Both values come from the same pixels under the same light, so distance, angle and floor
    // colour cancel out and the shadow is what makes the difference.
    EXPECT_LT(inShadow, unshadowed * 0.5f) << "in the shadow " << inShadow << ", without shadows " << unshadowed;
}

TEST_F(SceneDrawingTest, TheQualityLevelSetsTheRenderResolution) {
    Load({kCamera, kFloor, kPillar, kLamp});
    // Of the 192 x 108 screen, level 0 draws half each way, level 2 three quarters (144 x 81) and
    // level 4 all of it. Level 9 is beyond the highest level, 5, and must still draw at full size.
    struct Case {
        int level, width, height;
    } cases[] = {{0, 96, 54}, {2, 144, 81}, {4, 192, 108}, {9, 192, 108}};
    for (const Case& c : cases) {
        nw::QualitySettings::SetQualityLevel(c.level);
        nw::gfx::Pixels p = Draw();
        EXPECT_EQ(renderer->stats().renderWidth, c.width) << "level " << c.level;
        EXPECT_EQ(renderer->stats().renderHeight, c.height) << "level " << c.level;
        // The output keeps the screen's size whatever the scene was drawn at.
        EXPECT_EQ(p.width, kSceneW);
        EXPECT_EQ(p.height, kSceneH);
    }
}

// The six levels climb: each draws at least as many pixels and lights as the one below, shadows
// from Medium up, and says so in its line for the settings screen.
TEST_F(SceneDrawingTest, EachQualityLevelDrawsWhatItsLineSays) {
    std::vector<std::string> scene{kCamera, kFloor, kPillar};
    // Eight lamps a metre apart, from x = -4 to 3, make nine lights with the spot below. The check
    // on the line compares its number with the lights really drawn, so a level that promises more
    // than nine would need more lamps here.
    for (int i = 0; i < 8; ++i)
        scene.push_back(R"({"name": "Lamp", "position": [)" + std::to_string(i - 4) +
                        R"(, 2, 0], "components": [{"class": "Light", "fields": {"range": 8}}]})");
    scene.push_back(R"({"name": "Spot", "position": [0, 4, 1], "rotation": [90, 0, 0], "components": [{"class": "Light",
              "fields": {"type": "spot", "spotAngle": 80, "range": 12, "shadows": true}}]})");
    Load(scene);
    // Hold the figures of the level below; zero lets the lowest level pass.
    int pixels = 0, lights = 0;
    std::set<std::string> lines;
    for (int level = 0; level < 6; ++level) {
        nw::QualitySettings::SetQualityLevel(level);
        Draw();
        const nw::gfx::FrameStats& s = renderer->stats();
        const std::string& line = nw::QualitySettings::description(level);
        EXPECT_GE(s.renderWidth * s.renderHeight, pixels) << line;
        EXPECT_GE(s.lights, lights) << line;
        pixels = s.renderWidth * s.renderHeight, lights = s.lights;
        EXPECT_EQ(s.shadowMap, level >= 2) << line;
        // Both sides are truth values: the line must leave out "no shadows" exactly when the level
        // is 2 or higher.
        EXPECT_EQ(line.find("no shadows") == std::string::npos, level >= 2) << line;
        EXPECT_NE(line.find(std::to_string(s.lights) + " lights"), std::string::npos) << line;
        // The set refuses a string it already holds, which is how a repeated line is found.
        EXPECT_TRUE(lines.insert(line).second) << "two levels say the same: " << line;
    }
    // A level past the end gets the line of the last one.
    EXPECT_EQ(nw::QualitySettings::description(9), nw::QualitySettings::description(5));
}

// Every primitive, textured and lit, under fog, with a canvas over it: against the stored
// picture. Software renderers differ by a unit or so per channel between versions, hence the
// tolerance. To store a new picture after a deliberate change:
//   NIGHTWARD_UPDATE_IMAGES=1 build/tests/nightward_tests --gtest_filter=SceneDrawingTest.PictureMatchesTheStoredOne
TEST_F(SceneDrawingTest, PictureMatchesTheStoredOne) {
    // Fields left out here take their components' defaults, so changing a default can alter the
    // picture as well.
    std::vector<std::string> scene = {
        R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.2, -6], "rotation": [15, 0, 0],
            "components": [{"class": "Camera", "fields": {"fogDensity": 0.06}}]})",
        R"({"name": "Floor", "position": [0, -0.1, 0], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "box", "size": [14, 0.2, 14], "material": {"texture": "tiles", "textureScale": [0.5, 0.5]}}}]})",
        R"({"name": "Wall", "position": [0, 1.5, 4], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "box", "size": [14, 3, 0.2], "material": {"texture": "wallpaper", "color": [0.7, 0.75, 0.6, 1]}}}]})",
        R"({"name": "Box", "position": [-3, 0.5, 0], "rotation": [0, 30, 0], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "box", "material": {"texture": "wood"}}}]})",
        R"({"name": "Cylinder", "position": [-1.5, 0.5, 1], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "cylinder", "material": {"texture": "metal"}}}]})",
        R"({"name": "Sphere", "position": [0, 0.5, 0], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "sphere", "material": {"color": [0.8, 0.1, 0.1, 1], "emission": [0.2, 0, 0, 1]}}}]})",
        R"({"name": "Capsule", "position": [1.5, 1, 1], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "capsule", "material": {"texture": "checker", "textureScale": [2, 2]}}}]})",
        R"({"name": "Quad", "position": [3, 1, 0.5], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "quad", "material": {"texture": "concrete", "textureOffset": [0.5, 0]}}}]})",
        R"({"name": "Plane", "position": [3, 0.01, -1.5], "components": [{"class": "MeshRenderer",
            "fields": {"mesh": "plane", "size": [1.5, 1, 1.5], "material": {"color": [0.4, 0, 0, 0.8], "texture": "blood"}}}]})",
        R"({"name": "Warm", "position": [-2, 2.5, -1.5], "components": [{"class": "Light", "fields": {"color": [1, 0.7, 0.4, 1], "range": 9, "intensity": 1.5}}]})",
        R"({"name": "Cold", "position": [2.5, 3, -1], "rotation": [60, -10, 0], "components": [{"class": "Light",
            "fields": {"type": "spot", "spotAngle": 50, "color": [0.5, 0.6, 1, 1], "range": 10, "intensity": 2, "shadows": true}}]})",
        R"({"name": "Canvas", "components": [{"class": "RectTransform", "fields": {"sizeDelta": [1920, 1080]}}, {"class": "Canvas"}],
            "children": [
              {"name": "Panel", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [-660, 440], "sizeDelta": [560, 160]}},
                                                {"class": "Image", "fields": {"color": [0, 0, 0, 0.7]}}],
               "children": [{"name": "Label", "components": [{"class": "RectTransform", "fields": {"sizeDelta": [540, 140]}},
                                                              {"class": "Text", "fields": {"text": "Nightward", "fontSize": 72, "color": [0.9, 0.1, 0.1, 1]}}]}]},
              {"name": "Bar", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [0, -440], "sizeDelta": [900, 50]}},
                                              {"class": "Slider", "fields": {"value": 0.6}}]},
              {"name": "Check", "components": [{"class": "RectTransform", "fields": {"anchoredPosition": [700, 440], "sizeDelta": [100, 100]}},
                                                {"class": "Toggle"}]}
            ]})",
    };
    Load(scene);
    nw::gfx::Pixels got = Draw();

    const std::filesystem::path stored = std::filesystem::path(NIGHTWARD_TEST_DATA_DIR) / "render" / "primitives.png";
    // Being set is enough, whatever the value. The test then ends as skipped, since nothing has
    // been compared.
    if (std::getenv("NIGHTWARD_UPDATE_IMAGES")) {
        std::string error;
        ASSERT_TRUE(nw::gfx::WritePng(stored, got, &error)) << error;
        GTEST_SKIP() << "stored a new picture: " << stored;
    }
    std::string error;
    nw::gfx::Pixels want = nw::gfx::LoadContentImage(stored.parent_path(), stored.filename().string(), &error);
    ASSERT_TRUE(want) << error << " (NIGHTWARD_UPDATE_IMAGES=1 stores it)";
    // The loop below uses offsets from one picture to index both, so the sizes must agree before
    // it runs.
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    int off = 0, worst = 0;
    // Four bytes to a pixel, with alpha left out. A pixel counts by its worst channel: differences
    // of 3, 7 and 1 make it off, while 6, 6 and 6 do not.
    for (size_t i = 0; i < got.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(got.rgba[i + c] - want.rgba[i + c]));
        worst = std::max(worst, d);
        if (d > 6) ++off;
    }
    // A unit or two everywhere is rounding; a real change moves many pixels by much more.
    const int pixels = got.width * got.height;
    // At 192 x 108 there are 20736 pixels, and a two-hundredth rounds down to 103, so 102 pixels
    // may be off and 103 fail.
    EXPECT_LT(off, pixels / 200) << off << " of " << pixels << " pixels differ by more than 6 (worst " << worst << ")";
    // EXPECT_LT lets the test go on, so the drawn picture can be kept for comparison by eye. The
    // write's result is ignored because the failure is already recorded.
    if (off >= pixels / 200) {
        std::string e;
        nw::gfx::WritePng(std::filesystem::temp_directory_path() / "primitives-got.png", got, &e);
    }
}

// Uses no fixture and asks for no renderer, so it also runs where the drawing tests are skipped.
TEST(SceneDataLooks, MeshesLightsAndTextReadByName) {
    // Each load in an engine and content folder of its own.
    auto load = [](const std::string& object, std::string* error) {
        nw::test::TestContent content;
        nw::Engine engine{nw::EngineOptions{.contentDir = content.dir()}};
        content.WriteSceneList({{"Test", "scenes/Test.json"}});
        content.Write("scenes/Test.json", nw::test::SceneFile({object}));
        nw::LoadError listError;
        EXPECT_TRUE(engine.content().LoadSceneList(&listError));
        // A refused scene returns here with the reason in the caller's string, before the lookup
        // of "A". That is why the bad cases below can name their object "B", while one that loads
        // must be called "A".
        if (!engine.LoadSceneNow(0, error)) return false;
        nw::SceneObject* a = nw::Objects::Find("A");
        EXPECT_EQ(a->GetComponent<nw::MeshRenderer>()->mesh, nw::PrimitiveType::Capsule);
        EXPECT_EQ(a->GetComponent<nw::MeshRenderer>()->material.texture, "wood");
        EXPECT_EQ(a->GetComponent<nw::Light>()->type, nw::LightType::Spot);
        return true;
    };
    std::string error;
    EXPECT_TRUE(load(
        R"({"name": "A", "components": [{"class": "MeshRenderer", "fields": {"mesh": "capsule", "material": {"texture": "wood"}}},
                          {"class": "Light", "fields": {"type": "spot"}}]})",
        &error))
        << error;

    // A wrong name stops the load and says where and what would do.
    struct Case {
        const char* object;
        // The end of the path to the bad field, which the message must contain.
        const char* where;
        // Part of the list of accepted names, quoted as the message prints them. The last case
        // gives a number where a name belongs, and must be refused in the same way.
        const char* expected;
    } cases[] = {
        {R"({"name": "B", "components": [{"class": "MeshRenderer", "fields": {"mesh": "cube"}}]})", "/mesh",
         "\"box\", \"plane\", \"quad\""},
        {R"({"name": "B", "components": [{"class": "Light", "fields": {"type": "sun"}}]})", "/type",
         "\"point\", \"spot\""},
        {R"({"name": "B", "components": [{"class": "RectTransform"}, {"class": "Text", "fields": {"alignment": 4}}]})",
         "/alignment", "\"middle-center\""},
    };
    for (const Case& c : cases) {
        std::string e;
        EXPECT_FALSE(load(c.object, &e)) << c.object;
        EXPECT_NE(e.find(c.where), std::string::npos) << e;
        EXPECT_NE(e.find(c.expected), std::string::npos) << e;
    }
}

}  // namespace
