// A page is never sent a stop signal: it ends when its tab closes (the store has by then written
// back every frame that changed it). Input is a script file of the page's own file system.
#include "engine/os/posix/StopSignals.h"

#include <unistd.h>

#include <algorithm>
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

StoppableInput::int_type StoppableInput::underflow() {
    char* start = lineEnd_;
    if (start == dataEnd_) {
        if (!Fill()) return traits_type::eof();
        start = buffer_;
    }
    char* newline = std::find(start, dataEnd_, '\n');
    lineEnd_ = newline == dataEnd_ ? dataEnd_ : newline + 1;
    setg(start, start, lineEnd_);
    return traits_type::to_int_type(*start);
}

}  // namespace nw::os
