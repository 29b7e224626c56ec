#pragma once
// Autoplay: the bot plays one level, or the whole game through its menus, and reports each
// level in one line (and, when asked, its record in the run report).
//
//   nightward --headless --autoplay all|N [--difficulty D] [--autoplay-report FILE]
//   console: autoplay            plays the level that is open
//
// NIGHTWARD_BOT_TRACE=1 in the environment has the bot say on standard error what it sees and
// does (twice a second, and at every use, code and flight).
#include "play/record/RunReport.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace nw {
class Console;
}

namespace nw::bot {

// The run report's record (play/record/RunReport.h), one per level played.
using record::LevelReport;

struct AutoplayLimits {
    double seconds = 300;  // game time before a level counts as failed
    int catches = 5;       // the catch that fails it
    // Real frames in a row without game time (the time scale at 0) before the level counts as
    // failed: nothing a player does moves a stopped game.
    int stillFrames = 300;
};

class Autoplay {
public:
    // `report`: the file that gets a JSON line per level played; empty for none.
    Autoplay(Console& console, std::ostream& out, AutoplayLimits limits = {}, std::string report = {});

    // Plays the level that is open (the gameplay scene) to its end and reports it.
    LevelReport PlayOpenLevel();
    // Opens level n (1..40) through the gameplay scene and plays it. Returns the exit status.
    int PlayLevel(int n);
    // From the scene that is open (the start scene) through the menus, every level in order.
    int PlayAll();

    // False once a line could not be written to the report (said once on the log).
    bool reportWritten() const { return reportWritten_; }

    static constexpr int kLevels = 40;

private:
    bool Step();
    void Report(const LevelReport& r);
    void MenuStep(int next);

    Console& console_;
    std::ostream& out_;
    AutoplayLimits limits_;
    std::string report_;
    bool reportWritten_ = true;
    double nextTap_ = 0;
    // Reads what the mode screen says of the mode: its description, as shown when it is chosen.
    void ReadModeScreen(int mode);

    std::optional<int> modeChosen_;  // the mode the bot chose on the mode screen
    std::string modeText_;           // and what the screen said of it
    long long frames_ = 0;
};

}  // namespace nw::bot
