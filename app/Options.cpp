/*
 * Turns the command line into a filled Options, or into an exit status when the run should stop.
 * ParseCommandLine sets the defaults, AddOptions binds each option to a field, and CLI11 writes
 * those fields while parsing. CheckValues then converts the values kept as text and refuses
 * options that contradict each other. In the helpers an empty optional status means carry on,
 * while a value ends the run.
 */
#include "app/Options.h"

#include "engine/console/Console.h"
#include "play/bot/Autoplay.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <iostream>

#ifndef NIGHTWARD_VERSION
// Has to be a string literal: AddOptions joins it to "nightward " by placing the two side by side.
#define NIGHTWARD_VERSION "unknown"
#endif
#ifndef NIGHTWARD_CONTENT_DIR
#define NIGHTWARD_CONTENT_DIR "content"
#endif

namespace nw::app {

namespace {

// Inclusive limit for each side of --window; it also keeps ParseSize's casts to int in range.
constexpr int kMaxScreenSide = 16384;

// Returns the status as an optional, so a check can print its message and stop in one return
// statement.
std::optional<int> Bad(const std::string& message) {
    std::cerr << "nightward: " << message << '\n';
    return kConsoleBadInput;
}

// An unsigned 64-bit number, all of it: "-1" and 2^64 are no seeds.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "12ab" gives 12 with `at` on the "a",
    // so comparing with `end` is what refuses trailing text.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// "1280x720" to a size.
bool ParseSize(const std::string& text, int* w, int* h) {
    // Splits at the first x only. "1280x720x2" leaves "720x2" as the height and "x720" leaves an
    // empty width; ParseWholeNumber refuses both. The outputs are written only when both sides
    // pass.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto width = ParseWholeNumber(text.substr(0, x), 1, kMaxScreenSide);
    const auto height = ParseWholeNumber(text.substr(x + 1), 1, kMaxScreenSide);
    if (!width || !height) return false;
    *w = static_cast<int>(*width);
    *h = static_cast<int>(*height);
    return true;
}

// CLI11 keeps references to these variables and fills them during parse, so `o` and `seed` must
// outlive the app's parsing. capture_default_str copies the value held at this moment into the
// help text, so defaults have to be set before this call.
void AddOptions(CLI::App& app, Options& o, std::string& seed) {
    app.set_version_flag("--version", "nightward " NIGHTWARD_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window, driven by the console");
    app.add_option("--scene", o.scene, "Scene to start in, by name or build index (default: the list's start scene)");
    app.add_option("--script", o.script, "Console script to run (default: standard input)");
    app.add_option("--content", o.content, "Content folder holding scenes.json")->capture_default_str();
    app.add_option("--seed", seed, "Seed of the random generator (0 to 2^64-1)")->capture_default_str();
    app.add_option("--fps", o.fps, "Virtual frames per second")->check(CLI::Range(1.0, 1000.0))->capture_default_str();
    app.add_option("--log-file", o.logFile, "Also append the log to this file");
    app.add_option("--analytics", o.analytics, "Append one JSON line per analytics event to this file");
    app.add_option("--prefs", o.prefs, "Preference store file, or :memory: for one that is not kept");
    app.add_option("--ads", o.ads, "A simulated ad network's setting, e.g. --ads \"mobile fill 0.5\" (repeatable)");
    app.add_flag("--list-classes", o.listClasses, "Print every bound class with its fields and operations, then exit");
    app.add_flag("--schema", o.schema, "Print the JSON Schema of content files, generated from the bind tables, then exit");
    app.add_option("--window", o.window, "Window size WxH (headless: the virtual screen, 1280x720 unless given)");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)");
    app.add_option("--screenshot", o.screenshot, "Headless: write a PNG of the last frame after the script");
    app.add_option("--difficulty", o.difficulty, "Store this difficulty level (0 Baby .. 4 NightMare) before the start scene")
        ->check(CLI::Range(0, 4));
    app.add_option("--autoplay", o.autoplay, "Headless: the bot plays level N (1-40), or all of them through the menus");
    // Takes exactly two words, so after a successful parse `map` is either empty or holds the
    // level and the path. Code that indexes map[0] or map[1] after an emptiness test relies on
    // this.
    app.add_option("--map", o.map, "Draw level N (1-40) from above into a PNG, then exit (--window sets its size)")
        ->expected(2)->type_name("N PATH.png");
    app.add_option("--autoplay-report", o.autoplayReport, "Append a JSON line per level played; with --map, draw its last run");
    app.add_option("--record", o.record, "In the window: keep every input event with its frame in this file (plays on the fixed clock)");
    app.add_option("--replay", o.replay, "Headless: play a recording made with --record, frame for frame");
    app.add_option("--status", o.status,
                   "Write a one-line JSON status of the play here: in the window when FILE.request appears, and at the end");
}

// The values CLI11 takes as text, and the combinations that make no run.
std::optional<int> CheckValues(Options& o, const std::string& seed) {
    if (auto value = ParseSeed(seed)) o.seed = *value;
    else return Bad(fmt::format("--seed: expected a whole number from 0 to {}, found \"{}\"", UINT64_MAX, seed));
    // The range check lets "nan" through (it compares false both ways); a frame rate must be a number.
    if (!std::isfinite(o.fps) || o.fps < 1 || o.fps > 1000)
        return Bad(fmt::format("--fps: expected a number from 1 to 1000, found {}", o.fps));
    // Comes before the --map branch returns, because the map takes its size from --window. Without
    // the option both sides stay 0, which stands for "not given".
    if (!o.window.empty() && !ParseSize(o.window, &o.width, &o.height))
        return Bad(fmt::format("--window wants a size like 1280x720 (each side 1 to {}), found \"{}\"", kMaxScreenSide,
                               o.window));
    const int levels = nw::bot::Autoplay::kLevels;
    if (!o.map.empty()) {
        if (auto level = ParseWholeNumber(o.map[0], 1, levels)) o.mapLevel = static_cast<int>(*level);
        else return Bad(fmt::format("--map: expected a level number from 1 to {}, found \"{}\"", levels, o.map[0]));
        return std::nullopt;  // the map draws on its own; nothing else on the line applies
    }
    if (!o.headless && !o.screenshot.empty()) return Bad("--screenshot needs --headless (in a window, use the console)");
    // Recording needs a window and replaying needs --headless, so giving both options fails at one
    // of these two checks whichever mode is chosen.
    if (!o.record.empty() && o.headless) return Bad("--record keeps a play in the window; drop --headless");
    if (!o.replay.empty() && !o.headless) return Bad("--replay plays headless; add --headless");
    if (!o.replay.empty() && !o.script.empty()) return Bad("--replay plays on its own; drop --script");
    if (o.autoplay) {
        if (!o.headless) return Bad("--autoplay needs --headless");
        if (!o.script.empty())
            return Bad("--autoplay plays on its own; drop --script (the console's autoplay command plays from a script)");
        // "all" leaves autoplayLevel at 0, while "7" sets it to 7. Levels start at 1, so 0 cannot
        // be mistaken for a chosen level.
        if (*o.autoplay != "all") {
            auto level = ParseWholeNumber(*o.autoplay, 1, levels);
            if (!level)
                return Bad(fmt::format("--autoplay: expected all or a level from 1 to {}, found \"{}\"", levels,
                                       *o.autoplay));
            o.autoplayLevel = static_cast<int>(*level);
        }
    }
    return std::nullopt;
}

}  // namespace

// Both bounds are inclusive. Callers here pass limits that fit an int, which is what makes their
// casts of the result lossless.
std::optional<long long> ParseWholeNumber(const std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus or space, and reports a number past the type's range.
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // On overflow from_chars leaves `value` at 0, which would pass a range that includes 0, so
    // `ec` has to be tested as well as the bounds. Empty text and leftovers such as the ".0" of
    // "5.0" are refused too.
    if (text.empty() || ec != std::errc() || at != end || value < min || value > max) return std::nullopt;
    return value;
}

// Fields without an option on the line keep the values `o` came in with, except `content`, which
// is reset first. When a status is returned, `o` may be partly filled and should not be used.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
    o.content = NIGHTWARD_CONTENT_DIR;
    // Kept as text so ParseSeed judges the whole word; the default goes through the same check.
    std::string seed = "0";
    CLI::App app{"Nightward: a first-person horror escape game"};
    AddOptions(app, o, seed);
    try {
        // CLI11 leaves parse by an exception for --help and --version as well as for errors, and
        // app.exit prints the matching text.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with status 0; a bad command line with 2.
        return app.exit(e) == 0 ? 0 : kConsoleBadInput;
    }
    // Reached only after a clean parse, so "--seed x --help" shows the help and ends with 0 before
    // the seed is looked at.
    return CheckValues(o, seed);
}

}  // namespace nw::app
