// The first level's keypad panel taken with the pointer, as a player in the window does: a press
// is released over the key it went down on, and reaches the key through the panel's own buttons.
#include "tests/engine/gfx/RenderFixture.h"

#include "engine/gfx/UiLayout.h"
#include "engine/input/PointerPresses.h"
#include "nw/Objects.h"
#include "nw/InputField.h"
#include "nw/SceneObject.h"
#include "world/Door.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPadW = 1280, kPadH = 720;

class KeypadPointerTest : public ::testing::Test {
protected:
    std::unique_ptr<nw::test::ShippedGame> game;

    void SetUp() override {
        nw::Screen::SetResolution(kPadW, kPadH);
        game = std::make_unique<nw::test::ShippedGame>();
        game->Run(
            "prefs set difficultyLevel int 0\n"
            "scene Gameplay\n"
            "frames 2\n"
            "press /HUD/LevelStartPanel/GoButton\n"
            "seconds 0.2\n"
            "call /Level01/Puzzles/KeyPad KeyPad.ShowKeypadUI true\n"
            "frames 1\n");
    }
    void TearDown() override { nw::Screen::SetResolution(1920, 1080); }

    // Down and up at the centre of the named key of the panel.
    void Click(const char* key) {
        const auto layout = nw::gfx::LayOutCanvases(kPadW, kPadH);
        const nw::SceneObject* target = nw::Objects::Find(std::string("/Level01/PuzzleCanvas/KeyPadPanel/") + key);
        ASSERT_NE(target, nullptr) << key;
        for (const nw::gfx::UiElement& e : layout)
            if (e.object == target) {
                const float x = e.rect.x + e.rect.w / 2, y = e.rect.y + e.rect.h / 2;
                presses.Down(layout, x, y);
                presses.Up(layout, x, y);
                return;
            }
        ADD_FAILURE() << key << " is not laid out on the screen";
    }
    std::string Display() const {
        return nw::Objects::Find("/Level01/PuzzleCanvas/KeyPadPanel/Display")->GetComponent<nw::InputField>()->text();
    }
    nw::PointerPresses presses;
};

TEST_F(KeypadPointerTest, TheCodeTypedWithThePointerOpensTheLocker) {
    for (const char* key : {"Key1", "Key2"}) Click(key);
    EXPECT_EQ(Display(), "12");
    Click("Enter");
    EXPECT_EQ(Display(), "In") << "the message cut to the two digits typed";
    Click("Clear");
    for (const char* key : {"Key4", "Key7", "Key1", "Key1"}) Click(key);
    EXPECT_EQ(Display(), "4711");
    Click("Enter");
    EXPECT_FALSE(nw::Objects::Find("/Level01/PuzzleCanvas/KeyPadPanel", true)->activeSelf());
    EXPECT_FALSE(nw::Objects::Find("/Level01/Puzzles/Locker/LockerDoor")->GetComponent<Door>()->isClosed);
}

}  // namespace
