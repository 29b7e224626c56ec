// A page is never sent a stop signal: it ends when its tab closes (the store has by then written
// back every frame that changed it). Input is a script file of the page's own file system.
#include "engine/os/posix/StopSignals.h"

#include <unistd.h>

#include <cerrno>

namespace nw::os {

void CatchStopSignals() {}
int StopSignal() { return 0; }
void EndByStopSignal() {}

bool StoppableInput::Fill() {
    for (;;) {
        const ssize_t n = read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        if (n <= 0) return false;
        lineEnd_ = buffer_;
        dataEnd_ = buffer_ + n;
        return true;
    }
}

}  // namespace nw::os
