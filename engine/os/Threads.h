#pragma once
// Whether work can go to threads of its own. A browser page without cross-origin isolation has
// none: there the background work (scene checks, navigation builds, the store's writes) runs on
// the main thread at the point where it is handed over, inside the loading screen.
#include <future>
#include <utility>

namespace nw::os {

bool HasThreads();

// Runs `work` on a thread of its own when there are threads, otherwise now; either way the future
// tells when it is done.
template <class Work>
std::future<void> RunTask(Work&& work) {
    if (HasThreads()) return std::async(std::launch::async, std::forward<Work>(work));
    std::promise<void> done;
    work();
    done.set_value();
    return done.get_future();
}

}  // namespace nw::os
