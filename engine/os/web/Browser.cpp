// The browser's answers: frames from the page's animation frames, no threads of our own, and the
// store's folder written back to IndexedDB by the page after each commit.
#include "engine/os/Device.h"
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
    // 0 frames a second: the browser's animation frames, from the next one on.
    emscripten_set_main_loop(OneFrame, 0, 0);
    // Back to the browser without returning, and without unwinding: the callers' objects (the
    // session, the engine, the window) must stay where they are for the frames to come. The usual
    // way out, a thrown "unwind", runs every destructor on the way under WebAssembly's own
    // exceptions; a trap leaves the stack as it is (the stack pointer too), and the page knows
    // to expect it once the frame loop is set (engine/os/web/page).
    __builtin_trap();
}

bool HasThreads() { return false; }

// SDL learns of the touch screen only at its first touch; the page knows before.
bool HasTouchScreen() {
    return EM_ASM_INT(return (navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches) ? 1 : 0;) != 0;
}

void StoreWritten() {
    EM_ASM(if (Module.nightwardStoreWritten) Module.nightwardStoreWritten(););
}

}  // namespace nw::os
