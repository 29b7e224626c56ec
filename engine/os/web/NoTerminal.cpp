// A browser page has no terminal: the console reads scripts (--script) there, never a prompt.
#include "engine/console/ConsoleTerminal.h"

#include <iostream>

namespace nw {

int RunConsoleTerminal(Console&, const std::filesystem::path&) {
    std::cerr << "nightward: the browser has no terminal; give the console a --script\n";
    return 2;
}

}  // namespace nw
