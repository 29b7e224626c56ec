#pragma once
// Changes that could not reach the preference file before the run ended (another program held
// it) are kept beside it, in "<file>.pending", and land at the next start: nothing the player
// did is lost to a lock.
#include "nw/PreferenceStore.h"

#include <filesystem>
#include <optional>
#include <string>

namespace nw {

std::filesystem::path PendingWritesPath(const std::filesystem::path& storeFile);

// Writes the batch (whole, through a temporary file renamed over the old one). False with why.
bool WritePendingWrites(const std::filesystem::path& file, const PrefBatch& batch, std::string* error);
// The kept batch; nullopt with why when the file is missing (why empty) or cannot be read.
std::optional<PrefBatch> ReadPendingWrites(const std::filesystem::path& file, std::string* error);

// The batch applied to loaded values, as a commit would apply it.
void ApplyBatch(const PrefBatch& batch, PrefMap& values);

}  // namespace nw
