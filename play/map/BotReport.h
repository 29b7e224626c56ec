#pragma once
// Reads the bot's run reports: one JSON object per line, appended per level played
// ({"level":5, ..., "path":[[x,z],...]}).
#include "nw/Vector.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw::map {

// The path of the last record for `level` in the report. Nothing (and no error) when the report
// holds no run of that level; false with `error` set when the file cannot be read or a line is
// not a record.
bool ReadLastRunPath(const std::filesystem::path& report, int level, std::optional<std::vector<Vector2>>* path,
                     std::string* error);

}  // namespace nw::map
