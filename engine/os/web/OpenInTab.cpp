// The only program the game starts is the desktop's URL opener; in a browser the page is the
// opener: the address (already checked to be http or https) opens in a new tab, cut off from
// this page.
#include "engine/os/posix/Spawn.h"

#include <emscripten/emscripten.h>

namespace nw::os {

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.size() != 2 || argv[0] != "xdg-open") return false;
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, argv[1].c_str());
    return true;  // with noopener the page learns nothing of the new tab
}

}  // namespace nw::os
