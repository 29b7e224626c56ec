/*
 * Runs the console interactively: it reads a line with history and editing, hands it to the
 * console and repeats until the console wants to quit or input ends. History is loaded before the
 * loop and written back after it. The value returned is the console's first failure.
 */
#include "engine/console/ConsoleTerminal.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"

#include <editline/readline.h>
#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

namespace nw {

namespace {
constexpr int kHistoryLines = 1000;
}

int RunConsoleTerminal(Console& console, const std::filesystem::path& historyFile) {
    using_history();
    stifle_history(kHistoryLines);
    if (!historyFile.empty()) read_history(historyFile.c_str());  // none yet is fine
    std::cout << "nightward console: \"help\" lists the commands, \"quit\" or Ctrl-D ends\n";
    std::string last;
    while (!console.quit()) {
        std::cout.flush();
        // readline allocates the line with malloc, so it is released with free; null means the end
        // of input.
        std::unique_ptr<char, decltype(&std::free)> raw(readline("nightward> "), &std::free);
        if (!raw) {
            std::cout << '\n';
            break;
        }
        std::string line(raw.get());
        // Repeats are kept once, as shells do.
        if (line.find_first_not_of(" \t") != std::string::npos && line != last) {
            add_history(line.c_str());
            last = line;
        }
        // Blank lines are run as well; they are just left out of the history.
        console.RunLine(line);
        if (console.engine().quitRequested())
            std::cout << fmt::format("the game quit at frame {}\n", console.engine().clock().frameCount);
    }
    std::cout.flush();
    if (!historyFile.empty()) {
        std::error_code ec;
        // An error here is ignored because write_history then fails and reports it.
        std::filesystem::create_directories(historyFile.parent_path(), ec);
        if (write_history(historyFile.c_str()) != 0)
            std::cerr << "nightward: could not keep the console history in " << historyFile.string() << '\n';
    }
    return console.firstFailure();
}

}  // namespace nw
