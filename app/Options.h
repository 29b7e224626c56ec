#pragma once
// The command line: what the run was asked for, each value checked before anything starts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw::app {

struct Options {
    bool headless = false;
    std::string scene;
    std::string script;
    std::string content;
    uint64_t seed = 0;
    double fps = 60;
    std::string logFile;
    std::string analytics;
    std::optional<std::string> prefs;
    std::vector<std::string> ads;  // "NETWORK SETTING VALUE", as the console's ads command takes
    bool listClasses = false;
    bool schema = false;
    std::string window;            // "WxH"
    bool fullscreen = false;
    std::string screenshot;
    std::optional<int> difficulty;
    std::optional<std::string> autoplay;  // "all" or a level number
    std::vector<std::string> map;  // level number and picture file
    std::string autoplayReport;
    std::string record;  // the window's input events, kept with their frames
    std::string replay;  // a recording played back headless
    std::string status;  // where the one-line play status goes

    // Read from the words above once they are checked.
    int width = 0, height = 0;  // --window; 0 when not given
    int autoplayLevel = 0;      // 0: the whole game
    int mapLevel = 0;
};

// Parses and checks the command line. Returns the exit status when the run ends here (--help,
// --version, a bad command line, said on standard error), nullopt when it goes on.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& o);

// A whole decimal number from min to max; nullopt for anything else (signs, spaces, a number
// past either end, which must never wrap round into range).
std::optional<long long> ParseWholeNumber(const std::string& text, long long min, long long max);

}  // namespace nw::app
