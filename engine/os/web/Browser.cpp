// The browser's answers: frames from the page's animation frames, no threads of our own, and the
// store's folder written back to IndexedDB by the page after each commit.
#include "engine/os/FrameLoop.h"
#include "engine/os/StoreSync.h"
#include "engine/os/Threads.h"

#include <emscripten/emscripten.h>

namespace nw::os {
namespace {

std::function<bool()> g_frame;
bool g_shownFirst = false;

void OneFrame() {
    if (!g_frame()) {
        emscripten_cancel_main_loop();
        EM_ASM(if (window.nightward) { window.nightward.state = "exited"; });
        return;
    }
    if (!g_shownFirst) {
        g_shownFirst = true;
        EM_ASM(if (Module.nightwardFirstFrame) Module.nightwardFirstFrame(););
    }
}

}  // namespace

void RunFrames(const std::function<bool()>& frame) {
    g_frame = frame;
    EM_ASM(if (window.nightward) window.nightward.inFrameLoop = true;);
    // 0 frames a second: the browser's animation frames. Does not return: the page goes on
    // calling OneFrame, and the caller's objects stay where they are.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

bool HasThreads() { return false; }

void StoreWritten() {
    EM_ASM(if (Module.nightwardStoreWritten) Module.nightwardStoreWritten(););
}

}  // namespace nw::os
