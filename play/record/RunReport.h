#pragma once
// The bot's run report: one record per level played, written by autoplay as one JSON object a
// line and read back by the maps (the path of a run) and the balance table. Both sides use this
// one type, so a field added here is written and read alike.
//
//   {"level":5,"difficulty":2,"seed":7,"finished":true,"firstTry":true,"seconds":43.21,
//    "frames":2592,"steps":4,"stepsTotal":4,"chases":1,"caught":0,"path":[[x,z],...]}
#include "nw/Vector.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw::record {

struct LevelReport {
    int level = 0;        // the player's level number, 1..40
    int difficulty = 0;
    uint64_t seed = 0;
    bool finished = false;
    bool firstTry = false;  // finished without being caught once
    double seconds = 0;     // game time, every attempt
    long long frames = 0;
    int steps = 0, stepsTotal = 0;
    int chases = 0;         // chases the clown started, every attempt
    int caught = 0;
    std::vector<Vector2> path;  // the player's ground position every 0.25 s of the last attempt
};

// "level 5 at Ghost (2): finished in 43.2 s (2592 frames), first try, steps 4/4, chases 1, caught 0"
std::string HumanLine(const LevelReport& r);
// One JSON object, no line break.
std::string JsonLine(const LevelReport& r);
// The record a JSON line holds; none with `error` set (naming the field) when it is not one.
std::optional<LevelReport> ParseJsonLine(const std::string& line, std::string* error);

// Appends the record to the report file; false (with why) when it could not be written whole.
bool AppendToReport(const std::filesystem::path& report, const LevelReport& r, std::string* error = nullptr);

// Every record of the report, in order; false with `error` set ("FILE:LINE: ...") when the file
// cannot be read or a line is not a record.
bool ReadReport(const std::filesystem::path& report, std::vector<LevelReport>* records, std::string* error);

// The path of the last record for `level` in the report. Nothing (and no error) when the report
// holds no run of that level; false with `error` set as ReadReport does.
bool ReadLastRunPath(const std::filesystem::path& report, int level, std::optional<std::vector<Vector2>>* path,
                     std::string* error);

}  // namespace nw::record
