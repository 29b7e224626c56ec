// The log and analytics expectations: what the console recorded since start-up, searched from the
// last match on.
#include "engine/console/Console.h"
#include "engine/console/ConsoleValues.h"

#include <fmt/format.h>

namespace nw {

namespace {

// Up to eight lines of the record from `from` on, for a failure message.
std::string Excerpt(const std::vector<std::string>& lines, size_t from, std::string_view what, bool matched) {
    // The caller passes a copy of the record, so the lines cannot change while the text is built.
    std::string shown;
    size_t n = 0;
    for (size_t i = from; i < lines.size() && n < 8; ++i, ++n) shown += "\n      " + lines[i];
    // With 12 lines from index 0, eight are shown and this adds "... and 4 more".
    if (from + n < lines.size()) shown += fmt::format("\n      ... and {} more", lines.size() - from - n);
    const char* where = matched ? "from the last one matched on" : "so far";
    // An empty excerpt means there was no line from `from` on, and the wording depends on whether
    // an earlier match set that start.
    if (shown.empty()) return fmt::format("no {} {}", what, matched ? where : "at all");
    return fmt::format("{} {}:{}", what, where, shown);
}

}  // namespace

// Copies the lines under the lock, so searching and formatting can go on without holding it while
// new lines are recorded.
std::vector<std::string> Console::Snapshot(const Record& r) {
    std::lock_guard lock(recordMutex_);
    return r.lines;
}

// Finds the first match at or after the cursor and leaves the cursor on it, not behind it, so the
// same line can satisfy the next expectation too. On failure the cursor stays where it was.
int Console::ExpectSeen(Record& r, Match match, std::string_view wanted, std::string_view what) {
    std::vector<std::string> lines = Snapshot(r);
    for (size_t i = r.cursor; i < lines.size(); ++i) {
        if (match == Match::Whole ? lines[i] == wanted : lines[i].find(wanted) != std::string::npos) {
            r.cursor = i;
            r.matched = true;
            return kConsoleOk;
        }
    }
    // Which record this is gets decided by its address, and that only affects the wording.
    std::string expected = &r == &analytics_ ? fmt::format("analytics event {}", QuoteConsoleText(wanted))
                           : match == Match::Whole ? fmt::format("the log line {}", QuoteConsoleText(wanted))
                                                   : fmt::format("a log line containing {}", QuoteConsoleText(wanted));
    return Fail(expected, Excerpt(lines, r.cursor, what, r.matched));
}

// Counts after the last match (the whole record when nothing matched yet); count 0 is "none".
int Console::ExpectCount(Record& r, Match match, long long count, std::string_view wanted, std::string_view what) {
    std::vector<std::string> lines = Snapshot(r);
    // Starts behind the matched line, unlike ExpectSeen: after a match at index 4 it counts from
    // 5. The matched flag is needed because a cursor of 0 can mean either "nothing yet" or "the
    // first line". Counting does not move the cursor.
    const size_t from = r.matched ? r.cursor + 1 : 0;
    long long found = 0;
    std::string seen;
    for (size_t i = from; i < lines.size(); ++i) {
        if (match == Match::Whole ? lines[i] == wanted : lines[i].find(wanted) != std::string::npos) {
            // All matches are counted, but only the first eight are kept for the message.
            if (++found <= 8) seen += "\n      " + lines[i];
        }
    }
    // The count must be exact: more matches than asked for fail just as fewer do.
    if (found == count) return kConsoleOk;
    const bool events = &r == &analytics_;
    std::string thing = events ? fmt::format("analytics event {}", QuoteConsoleText(wanted))
                               : fmt::format("log line{} containing {}", count == 1 ? "" : "s", QuoteConsoleText(wanted));
    std::string since = r.matched ? "after the last one matched" : "so far";
    std::string expected = count == 0 ? fmt::format("no {} {}", thing, since) : fmt::format("{} × {} {}", count, thing, since);
    std::string foundText = fmt::format("{} {}", found, what);
    if (found > 8) seen += fmt::format("\n      ... and {} more", found - 8);
    return Fail(expected, found == 0 ? fmt::format("none among {} {}", lines.size() - from, what) : foundText + ":" + seen);
}

}  // namespace nw
