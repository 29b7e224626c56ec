/*
 * Keeps the console's commands in one table and derives lookup, ordering and help text from it.
 * Commands are added one at a time, and a name already present stops the program. The listing
 * function sorts pointers to the entries by section, and both the markdown reference and the short
 * help walk that sorted list, starting a heading whenever the section changes. The pointers handed
 * out belong to the table, so callers must not free them.
 */
#include "engine/console/ConsoleCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace nw {

namespace {

// Filled by static initialisers in several files: a function-local static is ready before the
// first of them runs.
std::vector<std::unique_ptr<ConsoleCommand>>& Table() {
    // Entries are held by pointer so that their addresses stay the same when the vector grows;
    // ConsoleCommandList and FindConsoleCommand hand those addresses out.
    static std::vector<std::unique_ptr<ConsoleCommand>> table;
    return table;
}

// A section missing from the order gets the rank order.size(), which is 10 with the present list,
// and so sorts after the listed ones.
size_t SectionRank(const std::string& section) {
    const auto& order = ConsoleSectionOrder();
    auto it = std::find(order.begin(), order.end(), section);
    return static_cast<size_t>(it - order.begin());
}

// Table cells hold no line breaks and escape the column bar.
std::string Cell(std::string_view text) {
    std::string s;
    for (char c : text) {
        if (c == '|') s += "\\|";
        else if (c == '\n') s += ' ';
        else s += c;
    }
    return s;
}

}  // namespace

bool AddConsoleCommand(ConsoleCommand command) {
    // The check must come before the move below, which empties command. It aborts instead of
    // throwing because registration normally runs in static initialisers, where no caller could
    // catch an exception.
    if (FindConsoleCommand(command.name)) {
        std::fprintf(stderr, "nightward: the console command \"%s\" is registered twice\n", command.name.c_str());
        std::abort();
    }
    Table().push_back(std::make_unique<ConsoleCommand>(std::move(command)));
    return true;
}

const std::vector<std::string>& ConsoleSectionOrder() {
    static const std::vector<std::string> order = {"Time", "Objects", "Inspecting", "Scenes", "Log and analytics",
                                                   "Preferences", "Input", "Simulated ad networks", "Pictures", "Session"};
    return order;
}

std::vector<const ConsoleCommand*> ConsoleCommandList() {
    std::vector<const ConsoleCommand*> list;
    for (const auto& c : Table()) list.push_back(c.get());
    // The sort is stable, so commands of one section keep the order they were registered in.
    std::stable_sort(list.begin(), list.end(), [](const ConsoleCommand* a, const ConsoleCommand* b) {
        size_t ra = SectionRank(a->section), rb = SectionRank(b->section);
        if (ra != rb) return ra < rb;
        // Sections that are not listed share one rank, so the name has to separate them; otherwise
        // their commands would mix and headings would repeat. For listed sections an equal rank
        // already means the same section.
        return ra == ConsoleSectionOrder().size() && a->section < b->section;
    });
    return list;
}

// Matches the exact name, case included, and gives null for an unknown one.
const ConsoleCommand* FindConsoleCommand(std::string_view name) {
    for (const auto& c : Table())
        if (c->name == name) return c.get();
    return nullptr;
}

std::string ConsoleCommandReference() {
    std::string out;
    std::string section;
    for (const ConsoleCommand* c : ConsoleCommandList()) {
        // The out.empty() test opens a table for the first command even if its section is an empty
        // string, which would equal the initial value of section.
        if (c->section != section || out.empty()) {
            section = c->section;
            out += fmt::format("{}### {}\n\n| Command | Meaning |\n|---|---|\n", out.empty() ? "" : "\n", section);
        }
        out += fmt::format("| `{}` | {} |\n", Cell(c->usage), Cell(c->summary));
        for (const ConsoleForm& f : c->more) out += fmt::format("| `{}` | {} |\n", Cell(f.usage), Cell(f.summary));
    }
    return out;
}

std::string ConsoleHelpText() {
    std::string out = "commands (help COMMAND says more; docs/console.md has the details):\n";
    std::string section;
    for (const ConsoleCommand* c : ConsoleCommandList()) {
        // Comparing with the previous section is enough because the list comes sorted by section.
        if (c->section != section) {
            section = c->section;
            out += fmt::format("  {}:\n", section);
        }
        out += fmt::format("    {}\n", c->usage);
        for (const ConsoleForm& f : c->more) out += fmt::format("    {}\n", f.usage);
    }
    return out;
}

std::string ConsoleHelpText(const ConsoleCommand& command) {
    std::string out = fmt::format("{}\n    {}\n", command.usage, command.summary);
    for (const ConsoleForm& f : command.more) out += fmt::format("{}\n    {}\n", f.usage, f.summary);
    return out;
}

}  // namespace nw
