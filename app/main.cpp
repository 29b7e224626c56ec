// The nightward executable. It plays in a window, or runs headless: the console reads commands
// from a script (or standard input) and the exit status tells how the run went.
#include "app/Options.h"
#include "app/Session.h"
#include "engine/os/posix/StopSignals.h"
#include "engine/reflect/Schema.h"
#include "play/map/MapCommand.h"

#include <iostream>

namespace {

// --map N PATH.png: the level drawn from above; the command opens the level itself.
int DrawMap(const nw::app::Options& o) {
    nw::map::MapRequest request;
    request.level = o.mapLevel, request.picture = o.map[1], request.content = o.content;
    request.width = o.width, request.height = o.height;
    if (!o.autoplayReport.empty()) request.report = o.autoplayReport;
    return nw::map::RunMapCommand(request, std::cout, std::cerr);
}

int Run(int argc, char** argv) {
    nw::app::Options o;
    if (std::optional<int> end = nw::app::ParseCommandLine(argc, argv, o)) return *end;
    // Both read only the bind tables, which exist before main runs: no engine, no content.
    if (o.listClasses) {
        nw::ListClasses(std::cout);
        return 0;
    }
    if (o.schema) {
        std::cout << nw::SceneSchema().dump(2) << '\n';
        return 0;
    }
    if (!o.map.empty()) return DrawMap(o);
    if (std::optional<int> end = nw::app::CheckBeforeStart(o)) return *end;
    nw::app::ScriptSource script;
    if (std::optional<int> end = script.Open(o)) return *end;
    int status = 0;
    {
        nw::app::Session session(o, script);
        status = session.Run();
    }
    // After the session: the store's last messages on closing went to the log too.
    return nw::app::CloseLogFiles(status);
}

}  // namespace

int main(int argc, char** argv) {
    nw::os::CatchStopSignals();
    const int status = Run(argc, argv);
    // Everything is flushed and closed by now; the parent still learns how the run ended.
    nw::os::EndByStopSignal();
    return status;
}
