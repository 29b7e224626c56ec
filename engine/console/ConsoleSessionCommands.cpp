// The session's commands (help, quit), and the one way the console's own commands join the table.
#include "engine/console/ConsoleBuiltins.h"
#include "engine/console/ConsoleValues.h"

#include <fmt/format.h>

#include <ostream>

namespace nw {

void Console::Builtins::Add(std::string section, std::string name, std::string usage, std::string summary, Run run,
                            std::vector<ConsoleForm> more) {
    // The entry is filled by position in ConsoleCommand's member order, where section comes third
    // although it is Add's first parameter. Four of the fields are strings, so a swapped pair
    // would still compile and register wrongly.
    AddConsoleCommand({std::move(name), std::move(usage), std::move(section), std::move(summary), std::move(run),
                       std::move(more)});
}

bool Console::Builtins::AddSession() {
    using W = ConsoleWords;
    Add("Session", "help", "help [COMMAND]",
        "lists the commands, or says what one does; `help --markdown` prints this reference",
        [](Console& c, W& w) -> int {
            if (w.Done()) {
                c.out_ << ConsoleHelpText();
                return kConsoleOk;
            }
            std::string name = w.Next("a command");
            w.End();
            // Tested before the table is searched, since --markdown is an option and not a
            // command's name.
            if (name == "--markdown") {
                c.out_ << ConsoleCommandReference();
                return kConsoleOk;
            }
            const ConsoleCommand* command = FindConsoleCommand(name);
            // ConsoleBad does not return, so the dereference below is reached only with a command
            // that was found.
            if (!command) ConsoleBad(fmt::format("unknown command {} (\"help\" lists the commands)", QuoteConsoleText(name)));
            c.out_ << ConsoleHelpText(*command);
            return kConsoleOk;
        });
    Add("Session", "quit", "quit",
        "ends the script or the session here, with the status it has so far",
        [](Console& c, W& w) -> int {
            w.End();
            // Only a flag is set; returning kConsoleOk adds no failure of its own to the session's
            // status.
            c.quitAsked_ = true;
            return kConsoleOk;
        });
    return true;
}

namespace {
const bool sessionAdded = Console::Builtins::AddSession();
}

}  // namespace nw
