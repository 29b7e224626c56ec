#pragma once
// SQLite replays a write-ahead log up to its first damaged frame and silently drops every commit
// after it. Reading the log's frames first tells when that is about to happen.
#include <filesystem>

namespace nw {

// How many commits of the current log generation lie after its first damaged frame (0 for a
// healthy or missing log).
int DroppedWalCommits(const std::filesystem::path& walFile);

}  // namespace nw
