// The console's autoplay command: the bot plays the level that is open and prints its line.
#include "play/bot/Autoplay.h"
#include "play/bot/Bot.h"
#include "play/reads/GameReads.h"
#include "levels/Level.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

namespace {

// The bot thinking once a frame from here on, whoever runs the frames: the console's lines that
// follow, or the window's own loop (a run to watch). A fresh start of the level (a retry) gets a
// bot that remembers what the tries before learnt.
class FollowingBot : public nw::FrameService {
public:
    void EndOfFrame() override {
        Level* level = nw::play::FirstLive<Level>();
        if (!level) return;
        if (level != attempt_.Get()) {
            attempt_ = level;
            std::optional<nw::bot::Bot::Memory> remembered;
            if (bot_) remembered = bot_->memory();
            bot_ = std::make_unique<nw::bot::Bot>(std::nullopt, std::string(), remembered ? &*remembered : nullptr);
        }
        bot_->Think();
    }

private:
    std::unique_ptr<nw::bot::Bot> bot_;
    nw::Ref<nw::Component> attempt_;
};

std::unique_ptr<FollowingBot> following;

const bool followAdded = nw::AddConsoleCommand({
    .name = "autoplay-follow",
    .usage = "autoplay-follow",
    .section = "Autoplay",
    .summary = "the bot plays on in every frame that follows, until the session ends: the console's later lines "
               "(frames, seconds, checks) or, with the window, the window's own frames, so that its play can be watched",
    .run = [](nw::Console& c, nw::ConsoleWords& w) -> int {
        w.End();
        if (!following) {
            following = std::make_unique<FollowingBot>();
            c.engine().AddService(following.get());
        }
        return nw::kConsoleOk;
    }});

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
