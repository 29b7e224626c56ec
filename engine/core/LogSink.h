#pragma once
// Where log lines go: standard output, an optional file, and listeners (the console matches
// expected lines against them).
#include "nw/Log.h"

#include <functional>
#include <string>

namespace nw::LogSink {

struct Line {
    LogLevel level;
    std::string text;
};

void SetStdout(bool on);
bool OpenFile(const std::string& path, std::string* error);
void CloseFile();
// Closes the log and analytics files; false (with the first failure, e.g. a full disk) when
// either did not take every line.
bool CloseFiles(std::string* error);
// Returns an id for RemoveListener. Listeners see every line, also with logging switched off.
int AddListener(std::function<void(const Line&)> listener);
void RemoveListener(int id);
// Writes a line whatever the switch says (the engine's own messages: load errors, console).
void WriteAlways(LogLevel level, std::string_view message);

// Analytics events go to the log and, when a path is set, as JSON lines to a file.
bool OpenAnalyticsFile(const std::string& path, std::string* error);
int AddAnalyticsListener(std::function<void(const std::string&)> listener);
void RemoveAnalyticsListener(int id);

}  // namespace nw::LogSink
