#pragma once
// Saved games as the preference store keeps them: one JSON document a saved game, holding the
// records of the active saveable objects, the player's place and inventory.
#include "nw/FirstPersonKit.h"

#include <string>
#include <vector>

namespace nw::fps {

// Records of every saveable object on an active object of the loaded scenes, in hierarchy order.
std::vector<SaveRecord> CollectSaveRecords();
// Applies each record to the active saveable object of that name; records without a match are
// skipped. Nothing is applied when an object refuses its record (*why names it). Returns how many
// were applied, or -1 when refused.
int ApplySaveRecords(const std::vector<SaveRecord>& records, std::string* why = nullptr);

// A saved game as JSON text and back. Parsing fails whole (false, *error set, `out` untouched).
// A plain array of records (the first saved games) reads as records without a player.
std::string EncodeSavedGame(const SavedGame& game);
bool DecodeSavedGame(const std::string& text, SavedGame& out, std::string* error);

}  // namespace nw::fps
