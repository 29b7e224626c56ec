#pragma once
// Saved games kept in a file: the records of the active saveable objects, written atomically
// (a temporary file beside it, flushed to disk, then renamed over the old one), so a crash while
// saving leaves the previous saved game whole.
#include "nw/FirstPersonKit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace nw::fps {

// Records of every saveable object on an active object of the loaded scenes, in hierarchy order.
std::vector<SaveRecord> CollectSaveRecords();
// Applies each record to the active saveable object of that name; records without a match are
// skipped. Returns how many were applied.
int ApplySaveRecords(const std::vector<SaveRecord>& records);

// Records as JSON text and back. Parsing fails whole (false, *error set, `out` untouched).
std::string EncodeSaveRecords(const std::vector<SaveRecord>& records);
bool DecodeSaveRecords(const std::string& text, std::vector<SaveRecord>& out, std::string* error);

bool WriteSavedGameFile(const std::filesystem::path& file, const std::vector<SaveRecord>& records,
                        std::string* error);
bool ReadSavedGameFile(const std::filesystem::path& file, std::vector<SaveRecord>& out, std::string* error);

// Where SaveGameManager keeps saved games: `<directory>/<saveKey>.save`, the directory being the
// engine's savedGames option. Empty (the default) keeps them in the preference store under
// saveKey instead.
const std::filesystem::path& SavedGameDirectory();
// The file for a save key, or empty when the key is not a plain file name (no separators, no
// "." or "..", no control characters) so scene data cannot point saves elsewhere.
std::filesystem::path SavedGameFileFor(const std::string& saveKey);

}  // namespace nw::fps
