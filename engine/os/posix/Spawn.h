#pragma once
// Starting another program (the desktop's URL opener) without a shell.
#include <string>
#include <vector>

namespace nw::os {

// Starts argv[0], found on PATH, with these arguments as they stand (no shell parses them), and
// does not wait for it: a thread of its own reaps it when it exits. False when it could not start.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace nw::os
