#pragma once
// The running program.
#include <memory>
#include <string>
#include <string_view>

namespace nw::Application {

// Asks the engine to stop at the end of the frame.
void Quit();
bool IsQuitting();
// Opens an http or https address in the system's browser, started without a shell; anything
// else is refused with a warning. Headless runs only log the address.
bool OpenURL(std::string_view url);
bool isHeadless();
std::string platformName();

// A value kept for this run only, made on its first use: what a class shares by all its instances
// (a static field). A run is one engine, so an engine started later in the same process (a test,
// a tool) makes its own instead of inheriting the last one's.
// `key` is the address of something of the caller's own (a function-local static).
template <typename T, typename Make> const T& RunShared(const void* key, Make&& make);

// What RunShared keeps: null while this run has made no value for the key.
void* FindRunShared(const void* key);
void KeepRunShared(const void* key, std::shared_ptr<void> value);

template <typename T, typename Make> const T& RunShared(const void* key, Make&& make) {
    if (void* kept = FindRunShared(key)) return *static_cast<const T*>(kept);
    auto value = std::make_shared<const T>(make());
    const T& made = *value;
    KeepRunShared(key, std::const_pointer_cast<T>(value));
    return made;
}

}  // namespace nw::Application
