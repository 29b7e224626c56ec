#pragma once
// The engine's log: plain lines at three levels, with an on/off switch.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace nw {

enum class LogLevel { Info, Warning, Error };

namespace Log {

void Write(LogLevel level, std::string_view message);
// When logging is off, nothing reaches the output (errors included), as the game's settings ask;
// the console still hears every line, so scripts can check them.
void SetEnabled(bool enabled);
bool IsEnabled();

inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) { Info(fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) { Warning(fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) { Error(fmt::format(f, std::forward<Args>(args)...)); }

}  // namespace Log
}  // namespace nw
