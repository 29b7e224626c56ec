#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Analytics.h"
#include "nw/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace nw {

namespace {
struct LogState {
    std::mutex mutex;  // the preference writer and loader threads log too
    bool enabled = true;
    bool toStdout = true;
    std::ofstream file;
    std::ofstream analytics;
    std::map<int, std::function<void(const LogSink::Line&)>> listeners;
    std::map<int, std::function<void(const std::string&)>> analyticsListeners;
    int nextId = 0;
};
LogState& State() {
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
        std::lock_guard lock(s.mutex);
        std::string line = std::string(Prefix(level)) + std::string(message);
        if (output && s.toStdout) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (output && s.file.is_open()) s.file << line << '\n' << std::flush;
        listeners = s.listeners;
    }
    LogSink::Line l{level, std::string(message)};
    for (auto& [id, fn] : listeners) fn(l);
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) { Emit(level, message, State().enabled); }

void LogSink::WriteAlways(LogLevel level, std::string_view message) { Emit(level, message, true); }

void LogSink::SetStdout(bool on) { State().toStdout = on; }

bool LogSink::OpenFile(const std::string& path, std::string* error) {
    std::lock_guard lock(State().mutex);
    State().file.open(path, std::ios::app);
    if (!State().file) {
        if (error) *error = "cannot open log file " + path;
        return false;
    }
    return true;
}

void LogSink::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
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
    State().analytics.open(path, std::ios::app);
    if (!State().analytics) {
        if (error) *error = "cannot open analytics file " + path;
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
    Log::Info("analytics: {}", name);
    LogState& s = State();
    std::map<int, std::function<void(const std::string&)>> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (s.analytics.is_open()) {
            Engine* e = Engine::CurrentOrNull();
            nlohmann::json line = {{"name", std::string(name)},
                                   {"frame", e ? e->clock().frameCount : 0},
                                   {"time", e ? e->clock().realtime : 0.0}};
            s.analytics << line.dump() << '\n' << std::flush;
        }
        listeners = s.analyticsListeners;
    }
    for (auto& [id, fn] : listeners) fn(std::string(name));
}

}  // namespace nw
