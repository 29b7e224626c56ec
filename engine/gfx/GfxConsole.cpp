/*
 * Carries out the picture commands of the console: saving a screenshot, showing or setting the
 * quality level, and checking which object is drawn at a pixel. Static initialisation registers
 * the three with the console's table, and each entry's callback goes through RunGfx, which gathers
 * the remaining words and hands them to HandleGfxCommand. That function reports through its return
 * value and out parameters, so it can also be called without a console. A failed expectation is
 * kept apart from a malformed or impossible command by a flag of its own, and RunGfx treats the
 * two differently.
 */
#include "engine/gfx/GfxConsole.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"

#include "engine/os/egl/Offscreen.h"
#include "engine/gfx/Renderer.h"
#include "nw/Rendering.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

#include <fmt/format.h>
#include <charconv>

namespace nw::gfx {

namespace {
// The whole text must be a number from 0 to limit - 1: "12a", " 12" and an empty word all fail. On
// failure *out may already have been overwritten, as "12a" stores 12 before the end check, so
// callers must not use it then.
bool ParseIndex(const std::string& text, int limit, int* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && *out >= 0 && *out < limit;
}
}  // namespace

bool HandleGfxCommand(const std::vector<std::string>& words, std::string* error, std::string* output,
                      bool* expectFailed) {
    if (expectFailed) *expectFailed = false;
    // at() throws on an empty list, so the command's name has to be the first word.
    const std::string& command = words.at(0);
    if (command == "screenshot") {
        if (words.size() != 2) {
            *error = "screenshot takes one PATH (a .png file)";
            return false;
        }
        if (!TakeScreenshot(words[1], error)) return false;
        if (output) *output = "screenshot: " + words[1];
        return true;
    }
    if (command == "quality") {
        const int levels = static_cast<int>(QualitySettings::names().size());
        // Starting from the current level lets the command without an argument print it through
        // the same code as the one that sets it.
        int level = QualitySettings::GetQualityLevel();
        if (words.size() > 2 || (words.size() == 2 && !ParseIndex(words[1], levels, &level))) {
            *error = fmt::format("quality takes an optional LEVEL from 0 to {}", levels - 1);
            return false;
        }
        if (words.size() == 2) QualitySettings::SetQualityLevel(level);
        if (output)
            *output = fmt::format("quality: {} {} ({})", level, QualitySettings::names()[static_cast<size_t>(level)],
                                  QualitySettings::description(level));
        return true;
    }
    // expect-drawn-at X Y NAME
    if (words.size() != 4) {
        *error = "expect-drawn-at takes X Y NAME";
        return false;
    }
    // The screen's size is the exclusive limit: at 1280 wide, X runs from 0 to 1279.
    int x = 0, y = 0;
    if (!ParseIndex(words[1], Screen::width(), &x) || !ParseIndex(words[2], Screen::height(), &y)) {
        *error = fmt::format("expect-drawn-at: ({}, {}) is not a pixel of the {}x{} screen", words[1], words[2],
                             Screen::width(), Screen::height());
        return false;
    }
    Renderer* r = SharedRenderer(error);
    if (!r) return false;
    // With no window renderer, a frame is drawn here before the lookup, at the screen's size so
    // that X and Y name the same pixel in it.
    if (!HasWindowRenderer()) r->RenderFrame(Screen::width(), Screen::height());
    SceneObject* o = r->ObjectAt(x, y);
    std::string found = o ? o->name() : "nothing";
    if (found == words[3]) return true;
    // The one place the flag is raised: the command was well formed and ran, but the answer
    // differed.
    if (expectFailed) *expectFailed = true;
    *error = fmt::format("expected {} drawn at ({}, {}), found {}", words[3], x, y, found);
    return false;
}

namespace {
int RunGfx(Console& c, ConsoleWords& w, const char* command) {
    // The name goes in front because HandleGfxCommand expects it as word 0.
    std::vector<std::string> words = {command};
    while (!w.Done()) words.push_back(w.Next("a word"));
    std::string error, output;
    bool expectFailed = false;
    bool ok = HandleGfxCommand(words, &error, &output, &expectFailed);
    if (!output.empty()) c.out() << output << '\n';
    if (ok) return kConsoleOk;
    // Only malformed commands and ones that could not run go through ConsoleBad; a failed
    // expectation goes straight to FailMessage.
    if (!expectFailed) ConsoleBad(error);
    return c.FailMessage(error);
}

// The initialiser exists for its side effect of registering the commands. The && chain stops at
// the first registration that returns false.
const bool g_added =
    AddConsoleCommand({.name = "screenshot",
                       .usage = "screenshot PATH",
                       .section = "Pictures",
                       .summary = "writes the current frame as a PNG (its folder must exist); headless, the scene is "
                                  "drawn offscreen now at the screen's size (`--window`)",
                       .run = [](Console& c, ConsoleWords& w) { return RunGfx(c, w, "screenshot"); }}) &&
    AddConsoleCommand({.name = "quality",
                       .usage = "quality [LEVEL]",
                       .section = "Pictures",
                       .summary = "prints the quality level the frames are drawn at, or sets it (0 Very Low to 5 "
                                  "Ultra) until the game's settings set it again",
                       .run = [](Console& c, ConsoleWords& w) { return RunGfx(c, w, "quality"); }}) &&
    AddConsoleCommand({.name = "expect-drawn-at",
                       .usage = "expect-drawn-at X Y NAME",
                       .section = "Pictures",
                       .summary = "the object drawn at pixel X, Y (origin top left) is named NAME; `nothing` when "
                                  "only the background is there",
                       .run = [](Console& c, ConsoleWords& w) { return RunGfx(c, w, "expect-drawn-at"); }});
}  // namespace

}  // namespace nw::gfx
