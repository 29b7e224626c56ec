#pragma once
// Ctrl-C and SIGTERM end a run the ordinary way: the handler only takes note, and whoever runs
// the frame loop or waits for input asks. A second signal stops at once.
#include <algorithm>
#include <streambuf>

namespace nw::os {

// Catches SIGINT and SIGTERM; call once, from the main thread, before any other thread starts.
void CatchStopSignals();
// The stop signal that came, 0 while none has.
int StopSignal();
// Once everything is flushed and closed: ends the process by the signal that stopped the run, so
// the parent still learns how it ended. Returns when none came.
void EndByStopSignal();

// Input from a file descriptor (standard input, a pipe, a script file) that reads as ended once
// a stop signal has come, also while it waits for more. It hands out one line at a time, so a
// reader never goes on to a line that was already buffered when the signal came.
class StoppableInput final : public std::streambuf {
public:
    // Does not take ownership of fd.
    explicit StoppableInput(int fd) : fd_(fd) {}
    // True when a read failed (not a stop, not the end): the input is not what it should be.
    bool failed() const { return failed_; }

protected:
    // Hands out the next line, reading more (Fill, which each platform has its own) when the
    // buffer is used up; ended at once by a stop signal.
    int_type underflow() override {
        if (StopSignal() != 0) return traits_type::eof();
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

private:
    bool Fill();
    int fd_;
    bool failed_ = false;
    char buffer_[4096];
    char* lineEnd_ = buffer_;  // the line handed out ends here
    char* dataEnd_ = buffer_;  // what was read ends here
};

}  // namespace nw::os
