// The log and analytics commands: expectations on what the console recorded since start-up,
// searched from the last match on, and echo.
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleBuiltins.h"
#include "engine/console/ConsoleValues.h"

#include <fmt/format.h>

#include <ostream>

namespace nw {

namespace {

// Up to eight lines of the record from `from` on, for a failure message.
std::string Excerpt(const std::vector<std::string>& lines, size_t from, std::string_view what, bool matched) {
    std::string shown;
    size_t n = 0;
    for (size_t i = from; i < lines.size() && n < 8; ++i, ++n) shown += "\n      " + lines[i];
    if (from + n < lines.size()) shown += fmt::format("\n      ... and {} more", lines.size() - from - n);
    const char* where = matched ? "from the last one matched on" : "so far";
    // An empty excerpt has two readings: nothing recorded at all, or a matched place with nothing
    // from there on.
    if (shown.empty()) return fmt::format("no {} {}", what, matched ? where : "at all");
    return fmt::format("{} {}:{}", what, where, shown);
}

}  // namespace

// Copies the lines under the lock so that callers can search and format without holding it. A line
// recorded after the copy is not seen by the command in progress. The lock does not cover cursor
// and matched, which the two expectations below use outside it.
std::vector<std::string> Console::Snapshot(const Record& r) {
    std::lock_guard lock(recordMutex_);
    return r.lines;
}

// The search starts on the last matched line itself, so repeating an expectation passes on the
// same line. For A, B, A with the cursor at 0, A matches at 0 again; after B has moved it to 1, A
// matches at 2. A failure leaves the cursor where it was.
int Console::ExpectSeen(Record& r, Match match, std::string_view wanted, std::string_view what) {
    std::vector<std::string> lines = Snapshot(r);
    for (size_t i = r.cursor; i < lines.size(); ++i) {
        if (match == Match::Whole ? lines[i] == wanted : lines[i].find(wanted) != std::string::npos) {
            r.cursor = i;
            r.matched = true;
            return kConsoleOk;
        }
    }
    // A Record is told apart by its address. Analytics has to be tested first, because its events
    // are matched whole too and would otherwise be reported as log lines.
    std::string expected = &r == &analytics_ ? fmt::format("analytics event {}", QuoteConsoleText(wanted))
                           : match == Match::Whole ? fmt::format("the log line {}", QuoteConsoleText(wanted))
                                                   : fmt::format("a log line containing {}", QuoteConsoleText(wanted));
    return Fail(expected, Excerpt(lines, r.cursor, what, r.matched));
}

// Counts after the last match (the whole record when nothing matched yet); count 0 is "none".
int Console::ExpectCount(Record& r, Match match, long long count, std::string_view wanted, std::string_view what) {
    std::vector<std::string> lines = Snapshot(r);
    // matched is needed beside the cursor, as a cursor of 0 alone could not tell a match on the
    // first line from none yet. With a match at 4 among 10 lines, the five from 5 on are examined.
    // Neither field is changed here, so counting does not move the place for later expectations.
    const size_t from = r.matched ? r.cursor + 1 : 0;
    long long found = 0;
    std::string seen;
    for (size_t i = from; i < lines.size(); ++i) {
        if (match == Match::Whole ? lines[i] == wanted : lines[i].find(wanted) != std::string::npos) {
            // Counting goes on past eight, but only the first eight matches are kept for the
            // message; 11 matches show eight and "... and 3 more".
            if (++found <= 8) seen += "\n      " + lines[i];
        }
    }
    if (found == count) return kConsoleOk;
    const bool events = &r == &analytics_;
    std::string thing = events ? fmt::format("analytics event {}", QuoteConsoleText(wanted))
                               : fmt::format("log line{} containing {}", count == 1 ? "" : "s", QuoteConsoleText(wanted));
    std::string since = r.matched ? "after the last one matched" : "so far";
    std::string expected = count == 0 ? fmt::format("no {} {}", thing, since) : fmt::format("{} × {} {}", count, thing, since);
    std::string foundText = fmt::format("{} {}", found, what);
    if (found > 8) seen += fmt::format("\n      ... and {} more", found - 8);
    // With no match at all the message gives the number of lines examined, which separates an
    // empty stretch from one full of other lines.
    return Fail(expected, found == 0 ? fmt::format("none among {} {}", lines.size() - from, what) : foundText + ":" + seen);
}

// Builtins is nested in Console, which gives these lambdas access to log_, analytics_ and out_
// even where they are not public.
bool Console::Builtins::AddRecords() {
    using W = ConsoleWords;
    namespace args = console_args;
    Add("Log and analytics", "expect-log", "expect-log TEXT",
        "a log line containing TEXT (warnings and errors start with `warning: ` and `error: `), from the last line "
        "matched on (that line included)",
        [](Console& c, W& w) -> int { return c.ExpectSeen(c.log_, Match::Contains, w.Rest("the text of a log line"), "log lines"); });
    Add("Log and analytics", "expect-log-line", "expect-log-line TEXT",
        "as `expect-log`, but the whole line is TEXT",
        [](Console& c, W& w) -> int { return c.ExpectSeen(c.log_, Match::Whole, w.Rest("the text of a log line"), "log lines"); });
    // A count of zero over the lines after the last match: following `expect-log X`, it asks
    // whether X came a second time.
    Add("Log and analytics", "expect-no-log", "expect-no-log TEXT",
        "no log line containing TEXT after the last line matched on (in the whole log when none matched yet)",
        [](Console& c, W& w) -> int { return c.ExpectCount(c.log_, Match::Contains, 0, w.Rest("the text of a log line"), "log lines"); });
    Add("Log and analytics", "expect-log-count", "expect-log-count N TEXT",
        "exactly N log lines containing TEXT after the last line matched on (in the whole log when none matched "
        "yet); the place of the last match stays",
        [](Console& c, W& w) -> int {
            // N is read in a statement of its own because C++ does not fix the order in which call
            // arguments are evaluated; inside the call below, Rest could take the line before Next
            // had the number.
            long long n = args::Count(w.Next("a count N"), "the count");
            return c.ExpectCount(c.log_, Match::Contains, n, w.Rest("the text of a log line"), "log lines");
        });
    // Events have their own record and cursor, so matching one does not move the place in the log.
    Add("Log and analytics", "expect-analytics", "expect-analytics NAME",
        "an analytics event named exactly NAME, from the last event matched on (that one included)",
        [](Console& c, W& w) -> int {
            std::string name = w.Next("an event name");
            w.End();
            return c.ExpectSeen(c.analytics_, Match::Whole, name, "analytics events");
        });
    Add("Log and analytics", "expect-no-analytics", "expect-no-analytics NAME",
        "no analytics event NAME after the last event matched on (none at all when none matched yet)",
        [](Console& c, W& w) -> int {
            std::string name = w.Next("an event name");
            w.End();
            return c.ExpectCount(c.analytics_, Match::Whole, 0, name, "analytics events");
        });
    Add("Log and analytics", "expect-analytics-count", "expect-analytics-count N NAME",
        "exactly N analytics events NAME after the last event matched on (all of them when none matched yet)",
        [](Console& c, W& w) -> int {
            long long n = args::Count(w.Next("a count N"), "the count");
            std::string name = w.Next("an event name");
            w.End();
            return c.ExpectCount(c.analytics_, Match::Whole, n, name, "analytics events");
        });
    Add("Log and analytics", "echo", "echo TEXT", "prints TEXT",
        [](Console& c, W& w) -> int {
            // RestOrEmpty accepts a missing text, so a bare `echo` prints an empty line.
            c.out_ << w.RestOrEmpty() << '\n';
            return kConsoleOk;
        });
    return true;
}

namespace {
const bool recordsAdded = Console::Builtins::AddRecords();
}

}  // namespace nw
