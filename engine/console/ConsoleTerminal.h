#pragma once
// The console typed at a terminal: a prompt, line editing and a history kept between sessions
// (libedit), until `quit` or the end of input.
#include <filesystem>

namespace nw {

class Console;

// Reads lines from the terminal on standard input and runs each; the history is read from and
// written back to `historyFile` (empty: none kept). Returns the first failure's status, or 0.
int RunConsoleTerminal(Console& console, const std::filesystem::path& historyFile);

}  // namespace nw
