#pragma once
// The console's command table. Every command is one entry: its name, how it is written, what it
// does and the section of the reference it belongs to. The table drives dispatch, `help` and the
// command reference in docs/console.md (a test keeps that file in step with it).
//
// A command from another part of the engine registers itself from its own file:
//
//   static const bool added = nw::AddConsoleCommand({
//       .name = "key", .usage = "key NAME down|up|tap", .section = "Input",
//       .summary = "presses or releases a key",
//       .run = [](nw::Console& c, nw::ConsoleWords& w) {
//           std::string name = w.Next("a key NAME");
//           ...                          // nw::ConsoleBad("...") for a bad line (status 2)
//           return nw::kConsoleOk;       // or c.Fail(expected, found) for a failed expectation
//       }});
#include "engine/console/ConsoleWords.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

class Console;

// A further way to write a command, with its own row in the reference: "prefs set NAME ...".
struct ConsoleForm {
    std::string usage;
    std::string summary;
};

struct ConsoleCommand {
    std::string name;
    std::string usage;    // as written, with arguments in capitals: "frames N"
    std::string section;  // of the reference: "Time", "Objects", ...
    std::string summary;  // one paragraph of markdown
    // Returns kConsoleOk, or the status of a failed expectation; throws ConsoleError for a bad line.
    std::function<int(Console&, ConsoleWords&)> run;
    std::vector<ConsoleForm> more{};
};

// Adds a command to every console. Returns true, so it can initialise a static; a second command
// of the same name is a programming error and aborts.
bool AddConsoleCommand(ConsoleCommand command);

// Every command, in the reference's order: by section, then as registered.
std::vector<const ConsoleCommand*> ConsoleCommandList();
const ConsoleCommand* FindConsoleCommand(std::string_view name);

// The reference's sections in order; a section not listed here comes after them, by name.
const std::vector<std::string>& ConsoleSectionOrder();

// The command reference as markdown tables, one per section (docs/console.md holds a copy).
std::string ConsoleCommandReference();
// The short list `help` prints, and the entry of one command.
std::string ConsoleHelpText();
std::string ConsoleHelpText(const ConsoleCommand& command);

}  // namespace nw
