// The console's autoplay command: the bot plays the level that is open and prints its line.
#include "play/bot/Autoplay.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"

#include <fmt/format.h>

namespace {

const bool added = nw::AddConsoleCommand({
    .name = "autoplay",
    .usage = "autoplay",
    .section = "Autoplay",
    .summary = "the bot plays the level that is open to its end, as a player would (walk keys, look, the "
               "interaction key, taps on panels), and prints its line: finished or failed, game time, steps "
               "done, times caught. It fails when the level was not finished",
    .run = [](nw::Console& c, nw::ConsoleWords& w) -> int {
        w.End();
        nw::bot::Autoplay autoplay(c, c.out());
        const nw::bot::LevelReport r = autoplay.PlayOpenLevel();
        if (r.level == 0) nw::ConsoleBad("no level is open (load the Gameplay scene first)");
        return r.finished ? nw::kConsoleOk : c.FailMessage(fmt::format("level {} was not finished", r.level));
    }});

}  // namespace
