// The console's `key` takes exactly the names the window can press: every key, mouse and gamepad
// button name SDL gives, and nothing else.
#include "engine/input/InputConsole.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(InputNames, EveryNameTheWindowGivesIsKnown) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        if (name && *name) {
            EXPECT_TRUE(nw::input::IsInputName(name)) << name;
        }
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(nw::input::IsInputName(std::string("pad ") + name)) << name;
    }
    for (const char* name : {"W", "Left Shift", "mouse left", "mouse middle", "mouse 4", "PAD Start"})
        EXPECT_TRUE(nw::input::IsInputName(name)) << name;
}

TEST(InputNames, SlipsAreNotNames) {
    for (const char* name : {"", "wq", "pad zzz", "pad", "pad ", "mouse", "mouse 1234", "mouse -1", "leftshift", "ww",
                             "é", " w", "keypad 10"})
        EXPECT_FALSE(nw::input::IsInputName(name)) << name;
}

}  // namespace
