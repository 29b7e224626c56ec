// The console's autoplay command: the bot plays the level that is open and prints its line.
#include "play/bot/Autoplay.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"

#include <fmt/format.h>

namespace {

const bool added = nw::AddConsoleCommand({
    .name = "autoplay",
    .usage = "autoplay [for S]",
    .section = "Autoplay",
    .summary = "the bot plays the level that is open to its end, as a player would (walk keys, look, the "
               "interaction key, taps on panels), and prints its line: finished or failed, game time, steps "
               "done, times caught. It fails when the level was not finished. With `for S` it plays at most S "
               "seconds of game time and fails only when no level is open, so that later lines can check the play",
    .run = [](nw::Console& c, nw::ConsoleWords& w) -> int {
        nw::bot::AutoplayLimits limits;
        const bool bounded = w.Take("for");
        if (bounded) {
            const std::string text = w.Next("a number of seconds");
            limits.seconds = nw::console_args::Real(text, "the number of seconds");
            if (!(limits.seconds > 0)) nw::ConsoleBad(fmt::format("autoplay for needs a positive number of seconds, found {}", text));
        }
        w.End();
        nw::bot::Autoplay autoplay(c, c.out(), limits);
        const nw::bot::LevelReport r = autoplay.PlayOpenLevel();
        if (r.level == 0) nw::ConsoleBad("no level is open (load the Gameplay scene first)");
        if (bounded) return nw::kConsoleOk;
        return r.finished ? nw::kConsoleOk : c.FailMessage(fmt::format("level {} was not finished", r.level));
    }});

}  // namespace
