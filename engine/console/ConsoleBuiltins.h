#pragma once
// The console's own commands, one registration a section, each in the file beside what it reads.
// They are members of Console::Builtins so they may read the console's records and run its
// commands; commands of other parts of the engine register from their own folders
// (ConsoleCommands.h says how).
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"

#include <functional>
#include <string>
#include <vector>

namespace nw {

struct Console::Builtins {
    using Run = std::function<int(Console&, ConsoleWords&)>;
    // One entry of the command table.
    static void Add(std::string section, std::string name, std::string usage, std::string summary, Run run,
                    std::vector<ConsoleForm> more = {});

    static bool AddTime();        // ConsoleTimeCommands.cpp
    static bool AddObjects();     // ConsoleObjectCommands.cpp: the three below, in order
    static void AddFieldCommands();
    static void AddPresenceCommands();
    static void AddPlacingCommands();
    static bool AddScenes();      // ConsoleObjectCommands.cpp
    static bool AddInspecting();  // ConsoleInspect.cpp
    static bool AddRecords();     // ConsoleRecords.cpp
    static bool AddSession();     // ConsoleSessionCommands.cpp
};

}  // namespace nw
