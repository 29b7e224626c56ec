// Pictures from the executable: --screenshot after the script, the console's screenshot and
// expect-drawn-at, and their errors.
#include "tests/engine/TestContent.h"
#include "tests/engine/gfx/RenderFixture.h"
#include "tests/game/levels/RunGame.h"

#include "engine/gfx/Textures.h"

#include <gtest/gtest.h>

namespace {

// Runs the game with a script and checks its exit status and the PNG files it leaves in the
// content folder. Each test calls Run, which writes the script and builds the arguments, and then
// Read for any picture. The scene is one glowing crate straight ahead of a level camera, so it
// covers pixel (80, 45) of the 160 x 90 window while the corners stay empty.
class ScreenshotCommandTest : public ::testing::Test {
protected:
    nw::test::TestContent content;

    void SetUp() override {
        // Wanted only for the skip; the tests draw through the game's own commands.
        nw::gfx::Renderer* renderer = nullptr;
        NW_REQUIRE_RENDERER(renderer);
        content.WriteSceneList({{"Room", "scenes/Room.json"}});
        content.Write(
            "scenes/Room.json",
            nw::test::SceneFile({
                R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -4], "components": [{"class": "Camera"}]})",
                R"({"name": "Crate", "position": [0, 1, 0], "components": [{"class": "MeshRenderer", "fields": {"mesh": "box", "material": {"emission": [0.8, 0.2, 0.1, 1]}}}]})",
            }));
    }
    // Overwrites the script of an earlier call, puts the extra arguments last and returns the exit
    // status: 0 for success, 1 for a failed expectation, 2 for an error.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        content.Write("script.nwc", script);
        std::vector<std::string> args = {"--headless", "--content", content.dir().string(),
                                         "--prefs",    ":memory:",  "--window",
                                         "160x90",     "--script",  (content.dir() / "script.nwc").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return nw::test::RunGame(args);
    }
    // A picture that cannot be read is caught by the caller's check of the result; the reason is
    // dropped.
    nw::gfx::Pixels Read(const std::string& name) {
        std::string error;
        return nw::gfx::LoadContentImage(content.dir(), name, &error);
    }
};

TEST_F(ScreenshotCommandTest, PicturesAreWrittenAtTheScreenSize) {
    // One picture is taken by the script between frames, the other by the option.
    ASSERT_EQ(Run("frames 2\nscreenshot " + (content.dir() / "during.png").string() + "\nframes 1\n",
                  {"--screenshot", (content.dir() / "after.png").string()}),
              0);
    for (const char* name : {"during.png", "after.png"}) {
        nw::gfx::Pixels p = Read(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p.width, 160);
        EXPECT_EQ(p.height, 90);
        // The glowing crate is in the middle of the picture, the dark around it.
        EXPECT_GT(nw::test::Luma(p, 80, 45), 60) << name;
        EXPECT_LT(nw::test::Luma(p, 2, 2), 10) << name;
    }
}

TEST_F(ScreenshotCommandTest, ExpectDrawnAtTellsWhatIsThere) {
    EXPECT_EQ(Run("frames 1\nexpect-drawn-at 80 45 Crate\nexpect-drawn-at 2 2 nothing\n"), 0);
    EXPECT_EQ(Run("frames 1\nexpect-drawn-at 2 2 Crate\n"), 1);    // a failed expectation
    // Columns run from 0 to 159, so 160 is one past the edge.
    EXPECT_EQ(Run("frames 1\nexpect-drawn-at 160 0 Crate\n"), 2);  // not a pixel of the screen
    EXPECT_EQ(Run("frames 1\nscreenshot\n"), 2);                   // no path
    // The script succeeds here; the status comes from the picture, whose folder was never created.
    EXPECT_EQ(Run("frames 1\n", {"--screenshot", (content.dir() / "missing" / "x.png").string()}), 2);
}

// The quality level's resolution: at Very Low the picture is drawn at half size and scaled up
// unfiltered, so neighbouring pixels come in identical pairs; at Very High it is not.
TEST_F(ScreenshotCommandTest, QualitySetsTheRenderResolution) {
    const std::string low = (content.dir() / "low.png").string(), high = (content.dir() / "high.png").string();
    ASSERT_EQ(Run("frames 1\nquality 0\nscreenshot " + low + "\nquality 4\nscreenshot " + high + "\nquality 2\n"), 0);
    auto unpaired = [](const nw::gfx::Pixels& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x + 1 < p.width; x += 2)
                n += std::abs(nw::test::Luma(p, x, y) - nw::test::Luma(p, x + 1, y)) > 1;
        return n;
    };
    const nw::gfx::Pixels lowPicture = Read("low.png"), highPicture = Read("high.png");
    ASSERT_TRUE(lowPicture && highPicture);
    EXPECT_EQ(unpaired(lowPicture), 0);
    EXPECT_GT(unpaired(highPicture), 20);
    for (const char* bad : {"quality 6\n", "quality -1\n", "quality high\n", "quality 1 2\n"})
        EXPECT_EQ(Run(bad), 2) << bad;
}

}  // namespace
