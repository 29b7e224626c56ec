/*
 * Sends log lines and analytics events to stdout, append-only files and registered listeners, all
 * through one shared state. Each message is written under the state's mutex, then handed to a copy
 * of the listeners after the lock is released. The on/off switch silences stdout and the log file
 * but not the listeners. Analytics events pass through the log first and then go to their own file
 * and listeners.
 */
#include "engine/core/CheckedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Analytics.h"
#include "nw/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <mutex>

namespace nw {

namespace {
struct LogState {
    std::mutex mutex;  // the preference writer and loader threads log too
    bool enabled = true;
    bool toStdout = true;
    CheckedFile file;
    CheckedFile analytics;
    // Ordered by id, so listeners are called in the order they were added.
    std::map<int, std::function<void(const LogSink::Line&)>> listeners;
    std::map<int, std::function<void(const std::string&)>> analyticsListeners;
    // Shared by both listener maps, so an id is never used in both. The first one handed out is 1.
    int nextId = 0;
};
LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }

namespace {
// Output (stdout, file) follows the switch; listeners (the console's expectations) hear every line.
void Emit(LogLevel level, std::string_view message, bool output) {
    LogState& s = State();
    std::map<int, std::function<void(const LogSink::Line&)>> listeners;
    {
        // One lock covers stdout and the file, so lines from different threads do not mix and both
        // outputs keep the same order.
        std::lock_guard lock(s.mutex);
        std::string line = std::string(Prefix(level)) + std::string(message);
        if (output && s.toStdout) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            // Flushed line by line so that output already logged survives a crash.
            std::fflush(stdout);
        }
        if (output && s.file.IsOpen()) s.file.Write(line + '\n');
        // The mutex is not recursive: a listener that logs or removes itself would deadlock if
        // called under it. As the copy is used, a listener removed meanwhile may still get this
        // line.
        listeners = s.listeners;
    }
    // Listeners get the bare message and the level, without the "warning: " or "error: " prefix.
    LogSink::Line l{level, std::string(message)};
    for (auto& [id, fn] : listeners) fn(l);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) { Emit(level, message, State().enabled); }

// Overrides only the enabled switch; stdout turned off or a closed file still gets nothing.
void LogSink::WriteAlways(LogLevel level, std::string_view message) { Emit(level, message, true); }

void LogSink::SetStdout(bool on) { State().toStdout = on; }

bool LogSink::OpenFile(const std::string& path, std::string* error) {
    std::lock_guard lock(State().mutex);
    if (!State().file.Open(path, CheckedFile::Mode::Append)) {
        if (error) *error = "log file: " + State().file.error();
        return false;
    }
    return true;
}

void LogSink::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.Close();
}

bool LogSink::CloseFiles(std::string* error) {
    std::lock_guard lock(State().mutex);
    // Noted before closing, because afterwards it can't be told whether a file had been open. A
    // file that was not open counts as success.
    const bool wasLog = State().file.IsOpen(), wasAnalytics = State().analytics.IsOpen();
    // Both files are closed before any result is judged, so a failing log file does not leave the
    // analytics file open.
    const bool logOk = State().file.Close(), analyticsOk = State().analytics.Close();
    // One message is reported, the log's first. If both fail, the analytics error is dropped.
    if (error && wasLog && !logOk) *error = "log file: " + State().file.error();
    else if (error && wasAnalytics && !analyticsOk) *error = "analytics file: " + State().analytics.error();
    return (!wasLog || logOk) && (!wasAnalytics || analyticsOk);
}

int LogSink::AddListener(std::function<void(const Line&)> listener) {
    std::lock_guard lock(State().mutex);
    int id = ++State().nextId;
    State().listeners[id] = std::move(listener);
    return id;
}

void LogSink::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

bool LogSink::OpenAnalyticsFile(const std::string& path, std::string* error) {
    std::lock_guard lock(State().mutex);
    if (!State().analytics.Open(path, CheckedFile::Mode::Append)) {
        if (error) *error = "analytics file: " + State().analytics.error();
        return false;
    }
    return true;
}

int LogSink::AddAnalyticsListener(std::function<void(const std::string&)> listener) {
    std::lock_guard lock(State().mutex);
    int id = ++State().nextId;
    State().analyticsListeners[id] = std::move(listener);
    return id;
}

void LogSink::RemoveAnalyticsListener(int id) {
    std::lock_guard lock(State().mutex);
    State().analyticsListeners.erase(id);
}

void Analytics::CustomEvent(std::string_view name) {
    // Must come before the lock below, since logging takes the same mutex.
    Log::Info("analytics: {}", name);
    LogState& s = State();
    std::map<int, std::function<void(const std::string&)>> listeners;
    {
        std::lock_guard lock(s.mutex);
        // The file and the analytics listeners ignore the log switch: with logging disabled,
        // events are still recorded.
        if (s.analytics.IsOpen()) {
            Engine* e = Engine::CurrentOrNull();
            // One JSON object per line. Without an engine, frame and time are written as 0.
            nlohmann::json line = {{"name", std::string(name)},
                                   {"frame", e ? e->clock().frameCount : 0},
                                   {"time", e ? e->clock().realtime : 0.0}};
            s.analytics.Write(line.dump() + '\n');
        }
        listeners = s.analyticsListeners;
    }
    for (auto& [id, fn] : listeners) fn(std::string(name));
}

}  // namespace nw
