#include "engine/os/posix/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace nw::os {

namespace {

std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

// Only the main thread's wait for input is interrupted by a signal, so one that lands on another
// thread (the store's writer, a scene loader) is passed on to it.
pthread_t g_mainThread;
// Written by the handler, so a wait for input wakes even when the signal came just before the
// wait began.
int g_wake[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        pthread_kill(g_mainThread, signal);
        return;
    }
    if (g_stopSignal.exchange(signal) != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (g_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = write(g_wake[1], &byte, 1);
    }
}

}  // namespace

void CatchStopSignals() {
    g_mainThread = pthread_self();
    if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for a line of input wakes up and ends.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return g_stopSignal.load(); }

void EndByStopSignal() {
    const int signal = g_stopSignal.load();
    if (signal == 0) return;
    std::fprintf(stderr, "nightward: stopped by signal %d\n", signal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool StoppableInput::Fill() {
    while (g_stopSignal.load() == 0) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        if (poll(fds, g_wake[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        if (fds[1].revents != 0) return false;
        if (fds[0].revents == 0) continue;
        const ssize_t n = read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        if (n <= 0) return false;
        lineEnd_ = buffer_;
        dataEnd_ = buffer_ + n;
        return true;
    }
    return false;
}

}  // namespace nw::os
