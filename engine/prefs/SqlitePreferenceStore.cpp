#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/os/StoreSync.h"
#include "engine/os/Threads.h"
#include "engine/prefs/PendingWrites.h"
#include "engine/prefs/StoreCopy.h"
#include "engine/prefs/WalCheck.h"
#include "nw/Log.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace nw {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(name TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Any failure while opening: what went wrong, in words for the log.
struct OpenFailure : std::runtime_error {
    OpenFailure(int code_, const std::string& what) : std::runtime_error(what), code(code_) {}
    int code;
};

[[noreturn]] void FailWith(sqlite3* db, int rc) {
    throw OpenFailure(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) FailWith(db, rc);
    return stmt;
}

// Steps once; true when a row came back.
bool StepRow(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FailWith(db, rc);
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

const char* KindText(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::String: return "string";
    }
    return "int";
}

// One stored row as a value; nullopt (with why) when the row cannot be a preference.
// Names are quoted with escapes: a hand-edited name may hold a line break.
std::optional<PrefValue> ReadRow(sqlite3_stmt* stmt, const std::string& name, std::string& why) {
    const std::string kind = ColumnText(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    if (kind == "int") {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (type == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX) return PrefValue::Int(static_cast<int>(v));
        why = fmt::format("entry {:?} of kind int holds no 32-bit integer", name);
    } else if (kind == "float") {
        // SQLite keeps a NaN as NULL, so NULL reads back as the NaN that was written.
        if (type == SQLITE_NULL) return PrefValue::Float(NAN);
        double v = sqlite3_column_double(stmt, 2);
        if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) && !(std::isfinite(v) && std::fabs(v) > FLT_MAX))
            return PrefValue::Float(static_cast<float>(v));
        why = fmt::format("entry {:?} of kind float holds no 32-bit float", name);
    } else if (kind == "string") {
        if (type == SQLITE_TEXT) return PrefValue::String(ColumnText(stmt, 2));
        why = fmt::format("entry {:?} of kind string holds no text", name);
    } else {
        why = fmt::format("entry {:?} has the unknown kind {:?}", name, kind);
    }
    return std::nullopt;
}

// Checks that an existing prefs table has the columns the store writes.
void CheckColumns(sqlite3* db) {
    Stmt info = Prepare(db, "PRAGMA table_info(prefs)");
    std::vector<std::string> columns;
    bool shapeOk = true;
    while (StepRow(db, info.get())) {
        std::string column = ColumnText(info.get(), 1);
        std::string type = ColumnText(info.get(), 2);
        bool pk = sqlite3_column_int(info.get(), 5) != 0;
        if (column == "name") shapeOk = shapeOk && pk && sqlite3_stricmp(type.c_str(), "TEXT") == 0;
        else shapeOk = shapeOk && !pk;
        columns.push_back(std::move(column));
    }
    std::sort(columns.begin(), columns.end());
    if (!shapeOk || columns != std::vector<std::string>{"kind", "name", "value"})
        throw OpenFailure(SQLITE_CORRUPT,
                          "table prefs is not (name TEXT PRIMARY KEY, kind TEXT, value)");
}

// SQLite would "recover" the WAL and shared-memory siblings of a file that is no database at
// all; checking the header first leaves such a file and its siblings exactly as they were found.
void CheckHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) return;
    std::ifstream in(file, std::ios::binary);
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    if (in && std::equal(header, header + sizeof header, kMagic)) return;
    // A file we may not read says nothing about its contents: that is no damage.
    if (!in.is_open() || in.bad()) throw OpenFailure(SQLITE_CANTOPEN, "it cannot be read");
    throw OpenFailure(SQLITE_NOTADB, "file is not a database");
}

// Immutable: read-only without the WAL's shared-memory file, for a folder where it cannot be
// created; used only when no WAL file exists, so nothing committed is missed. Reopen: read-write
// on a file that was read at the start, never created anew (changes held for it would land on an
// empty file in place of the progress it held).
enum class Access { ReadWrite, ReadOnly, Immutable, Reopen };

// "file:" URI of a path, every byte but the plainest percent-encoded, so no character of the
// path can add a URI parameter.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);
    if (ec) full = file;
    for (unsigned char c : full.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Opens the file, loads every row and (read-write) switches to WAL mode, creating the table if
// it is missing. Everything is read and checked before anything is written, so a damaged file
// is moved aside as it was found.
Db OpenAndLoad(const fs::path& file, PrefMap& values, Access access, std::chrono::milliseconds busyTimeout) {
    CheckHeader(file);
    sqlite3* raw = nullptr;
    const bool writes = access == Access::ReadWrite || access == Access::Reopen;
    const int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::Reopen  ? SQLITE_OPEN_READWRITE
                      : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                   : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const std::string name = access == Access::Immutable ? ImmutableUri(file) : file.string();
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) FailWith(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(busyTimeout.count()));
    // SQLite quietly opens a file it may not write read-only; every commit would then fail.
    if (writes && sqlite3_db_readonly(db.get(), "main") == 1)
        throw OpenFailure(SQLITE_READONLY, "it is read-only");

    Stmt check = Prepare(db.get(), "PRAGMA quick_check(1)");
    if (StepRow(db.get(), check.get())) {
        std::string verdict = ColumnText(check.get(), 0);
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the log gets one line
        if (verdict != "ok") throw OpenFailure(SQLITE_CORRUPT, "integrity check: " + verdict);
    }
    check.reset();

    Stmt kind = Prepare(db.get(), "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    const bool haveTable = StepRow(db.get(), kind.get());
    if (haveTable) {
        std::string type = ColumnText(kind.get(), 0);
        if (type != "table") throw OpenFailure(SQLITE_CORRUPT, "prefs is a " + type + ", not a table");
        kind.reset();
        CheckColumns(db.get());

        Stmt rows = Prepare(db.get(), "SELECT name, kind, value FROM prefs");
        while (StepRow(db.get(), rows.get())) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT)
                throw OpenFailure(SQLITE_CORRUPT, "an entry has no name");
            std::string name = ColumnText(rows.get(), 0);
            std::string why;
            std::optional<PrefValue> value = ReadRow(rows.get(), name, why);
            if (!value) throw OpenFailure(SQLITE_CORRUPT, why);
            values.insert_or_assign(std::move(name), std::move(*value));
        }
    }
    kind.reset();
    if (!writes) return db;

    Stmt mode = Prepare(db.get(), "PRAGMA journal_mode=WAL");
    if (!StepRow(db.get(), mode.get()) || ColumnText(mode.get(), 0) != "wal")
        throw OpenFailure(SQLITE_ERROR, "it cannot be switched to WAL mode");
    mode.reset();
    // NORMAL in WAL mode: a commit is complete once its pages are written to the WAL file, so it
    // survives the process being killed at any moment (the kernel holds the data); only a power
    // loss or OS crash may roll back the last frames, and the file stays consistent even then.
    // FULL would add an fsync per committed frame, costly on phone flash, for that case alone.
    // Closing the store checkpoints, which syncs WAL and database.
    Stmt sync = Prepare(db.get(), "PRAGMA synchronous=NORMAL");
    StepRow(db.get(), sync.get());
    sync.reset();
    // The kind check builds a temporary table for its IN list at every row written, which was
    // three quarters of a commit's time. This connection only ever binds the three kind names,
    // so it skips the check; the table keeps it for every other writer (the sqlite3 shell, tools).
    Stmt unchecked = Prepare(db.get(), "PRAGMA ignore_check_constraints=ON");
    StepRow(db.get(), unchecked.get());
    unchecked.reset();

    if (!haveTable) {
        Stmt create = Prepare(db.get(), kCreateTable);
        StepRow(db.get(), create.get());
    }
    return db;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the file and its WAL, shared-memory and journal siblings to one free ".damaged-" name,
// so the moved copy still opens with its last commits, and no stale journal is replayed into
// the new file. Returns the new name of the file, or nullopt with why it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    static constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "it is not a regular file";
        return std::nullopt;
    }
    const std::string base = file.string() + ".damaged-" + TimeStamp();
    fs::path aside;
    for (int n = 0;; ++n) {
        aside = n == 0 ? base : base + "-" + std::to_string(n);
        bool taken = fs::exists(aside, ec);
        for (const char* s : kSiblings) taken = taken || fs::exists(aside.string() + s, ec);
        if (!taken) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (const char* s : kSiblings) {
        fs::path sibling = file.string() + s;
        if (fs::exists(sibling, ec)) fs::rename(sibling, aside.string() + s, ec);
    }
    return aside;
}

// Everything a commit runs, prepared once at open.
struct WriteStatements {
    Stmt begin, commit, rollback, clear, upsert;
};

WriteStatements PrepareWrites(sqlite3* db) {
    return {Prepare(db, "BEGIN IMMEDIATE"), Prepare(db, "COMMIT"), Prepare(db, "ROLLBACK"),
            Prepare(db, "DELETE FROM prefs"),
            Prepare(db, "INSERT INTO prefs(name, kind, value) VALUES(?1, ?2, ?3) "
                        "ON CONFLICT(name) DO UPDATE SET kind = excluded.kind, value = excluded.value")};
}

bool IsLockedOut(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A full disk or a failing write may pass; permissions and a read-only folder stay for the run.
bool MayPass(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// Only what the file holds is damage. A file that cannot be opened, read or written (permissions,
// a read-only folder, an I/O error, a full disk) is left alone: the player's progress is in it.
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// Owns the connection after open and commits the batches handed to it, one transaction each.
// Batches handed over while a commit is running are joined into the next transaction, so a
// slow disk costs a few larger transactions instead of a growing queue; every frame still
// lands whole or not at all. The batches are buffers that go round between the main thread
// and this one and keep their capacity, so a commit neither allocates nor frees them.
class SqlitePreferenceStore::Writer {
public:
    Writer(Db db, WriteStatements statements, std::string fileName, SqlitePrefsOptions options)
        : db_(std::move(db)), st_(std::move(statements)), fileName_(std::move(fileName)), options_(options) {
        if (threaded_) thread_ = std::thread([this] { Run(); });
    }

    ~Writer() { Stop(); }

    // Ends the thread once it has tried what it was handed.
    void Stop() {
        if (!threaded_) {
            if (completed_ < requested_) CommitNow();
            return;
        }
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // After Stop: every write that did not land, in order.
    PrefBatch TakeUnsaved() {
        PrefBatch unsaved;
        unsaved.Merge(held_);
        unsaved.Merge(queued_);
        return unsaved;
    }

    // Takes the batch's writes; the caller gets back an empty batch.
    void Hand(PrefBatch& batch) {
        {
            std::lock_guard lock(mutex_);
            if (queued_.Empty()) std::swap(queued_, batch);
            else queued_.Merge(batch);
            ++requested_;
        }
        if (!threaded_) CommitNow();
        else wake_.notify_one();
    }

    // Waits until everything handed over has been tried, a batch that failed before included.
    // True when nothing is left uncommitted.
    bool WaitCommitted() {
        if (!threaded_) {
            ++requested_;
            CommitNow();
            return heldWrites_ == 0;
        }
        std::unique_lock lock(mutex_);
        const uint64_t target = ++requested_;
        wake_.notify_one();
        done_.wait(lock, [&] { return completed_ >= target; });
        return heldWrites_ == 0;
    }

    // What the last failed commit left behind: how many writes, and whether another process
    // holding the file was the reason.
    size_t HeldWrites() {
        std::lock_guard lock(mutex_);
        return heldWrites_;
    }
    bool LockedOut() {
        std::lock_guard lock(mutex_);
        return lockedOut_;
    }

    bool HasReports() const { return hasReports_.load(std::memory_order_acquire); }

    // Once everything handed over so far has landed, the file of changes an earlier run kept
    // (they are among them) is removed, and that is said.
    void RemoveOnceLanded(fs::path pendingFile, size_t count) {
        std::lock_guard lock(mutex_);
        removeFile_ = std::move(pendingFile);
        removeCount_ = count;
        removeAfter_ = requested_;
        // Without threads they have landed already, inside the hand-over.
        if (!threaded_ && held_.Empty() && completed_ >= removeAfter_) LandedEarlierRun();
    }

    std::vector<std::pair<LogLevel, std::string>> TakeReports() {
        std::lock_guard lock(mutex_);
        hasReports_.store(false, std::memory_order_release);
        return std::exchange(reports_, {});
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            auto asked = [&] { return stop_ || completed_ < requested_; };
            // A batch that failed is tried again after a while even if nothing new comes.
            const bool retry = !held_.Empty() && !wake_.wait_until(lock, retryAt_, asked);
            if (!retry) {
                wake_.wait(lock, asked);
                if (completed_ == requested_) return;  // stopping with nothing left to try
            }
            CommitRound(lock);
        }
    }

    // Without threads the commit runs where it is handed over, inside the frame.
    void CommitNow() {
        std::unique_lock lock(mutex_);
        CommitRound(lock);
    }

    // One transaction of everything handed over so far; called with the lock held, and holds it
    // again when it returns.
    void CommitRound(std::unique_lock<std::mutex>& lock) {
        const uint64_t upTo = requested_;
        std::swap(queued_, incoming_);
        lock.unlock();

        // A batch that failed before goes first, so nothing it held is lost.
        if (held_.Empty()) std::swap(held_, incoming_);
        else held_.Merge(incoming_);
        incoming_.Clear();
        // A file that stays unwritable would otherwise make held_ grow with every frame.
        if (held_.size() > compactAbove_) {
            held_.Compact();
            compactAbove_ = 2 * held_.size() + 256;
        }
        bool lockedOut = false;
        const bool wrote = !held_.Empty();
        if (!wrote || CommitHeld(lockedOut)) held_.Clear();
        else retryAt_ = std::chrono::steady_clock::now() + options_.retryEvery;
        // A browser keeps the file in memory until the page copies it to lasting storage.
        if (wrote && held_.Empty()) os::StoreWritten();

        lock.lock();
        heldWrites_ = held_.Empty() ? 0 : std::max<size_t>(held_.size(), 1);
        lockedOut_ = lockedOut;
        completed_ = std::max(completed_, upTo);
        if (!removeFile_.empty() && held_.Empty() && completed_ >= removeAfter_) LandedEarlierRun();
        done_.notify_all();
    }

    bool CommitHeld(bool& lockedOut) {
        std::string error;
        if (CommitBatch(held_, error, lockedOut)) {
            if (failing_) Report(LogLevel::Info, fmt::format("Preferences are saved to '{}' again.", fileName_));
            failing_ = false;
            return true;
        }
        if (!failing_) {
            // Once per run of failures: a full disk would otherwise log every frame.
            failing_ = true;
            Report(LogLevel::Error,
                   fmt::format("Could not save preferences to '{}': {}. The values are kept and saving is "
                               "retried.",
                               fileName_, error));
        }
        return false;
    }

    void Report(LogLevel level, std::string message) {
        std::lock_guard lock(mutex_);
        ReportLocked(level, std::move(message));
    }
    void ReportLocked(LogLevel level, std::string message) {
        reports_.emplace_back(level, std::move(message));
        hasReports_.store(true, std::memory_order_release);
    }

    // With the mutex held.
    void LandedEarlierRun() {
        std::error_code ec;
        fs::remove(removeFile_, ec);
        ReportLocked(LogLevel::Info, fmt::format("Preferences: {} changed entries kept from an earlier run are saved to '{}'.",
                                                 removeCount_, fileName_));
        removeFile_.clear();
    }

    bool Step(sqlite3_stmt* stmt, std::string& error, bool& lockedOut) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = sqlite3_errmsg(db_.get());
        lockedOut = lockedOut || IsLockedOut(rc);
        return false;
    }

    bool Write(const PrefBatch& batch, const PrefBatch::Write& w, std::string& error, bool& lockedOut) {
        sqlite3_stmt* s = st_.upsert.get();
        const std::string_view name = batch.NameOf(w);
        sqlite3_bind_text64(s, 1, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(s, 2, KindText(w.kind), -1, SQLITE_STATIC);
        switch (w.kind) {
            case PrefKind::Int: sqlite3_bind_int(s, 3, w.i); break;
            case PrefKind::Float: sqlite3_bind_double(s, 3, w.f); break;
            case PrefKind::String: {
                const std::string_view text = batch.TextOf(w);
                sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
        }
        bool ok = Step(s, error, lockedOut);
        sqlite3_clear_bindings(s);
        return ok;
    }

    bool CommitBatch(const PrefBatch& batch, std::string& error, bool& lockedOut) {
        bool ok = Step(st_.begin.get(), error, lockedOut);
        if (ok && batch.deleteAll) ok = Step(st_.clear.get(), error, lockedOut);
        for (auto it = batch.writes().begin(); ok && it != batch.writes().end(); ++it)
            ok = Write(batch, *it, error, lockedOut);
        if (ok) ok = Step(st_.commit.get(), error, lockedOut);
        if (!ok && !sqlite3_get_autocommit(db_.get())) {
            std::string ignored;
            bool alsoIgnored = false;
            Step(st_.rollback.get(), ignored, alsoIgnored);
        }
        return ok;
    }

    // Declared first so the statements are finalized before the connection closes.
    Db db_;
    WriteStatements st_;
    std::string fileName_;
    SqlitePrefsOptions options_;

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    PrefBatch queued_;
    uint64_t requested_ = 0, completed_ = 0;
    bool stop_ = false;
    size_t heldWrites_ = 0;
    bool lockedOut_ = false;
    std::vector<std::pair<LogLevel, std::string>> reports_;
    std::atomic<bool> hasReports_{false};
    fs::path removeFile_;
    size_t removeCount_ = 0;
    uint64_t removeAfter_ = 0;

    // Writer thread only.
    PrefBatch incoming_, held_;
    size_t compactAbove_ = 4096;
    std::chrono::steady_clock::time_point retryAt_{};
    bool failing_ = false;

    const bool threaded_ = os::HasThreads();
    std::thread thread_;
};

struct SqlitePreferenceStore::Opened {
    Db db;  // declared first, so the statements are finalized before it closes
    WriteStatements statements;
};

// Tries to open the file for writing every retryEvery, on a thread of its own (an open waits up
// to the busy timeout for a lock), until it opens or is stopped.
class SqlitePreferenceStore::Reopener {
public:
    Reopener(fs::path file, SqlitePrefsOptions options) : file_(std::move(file)), options_(options) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Reopener() { Stop(std::chrono::steady_clock::now()); }

    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // The open file, once Ready (also after Stop).
    std::optional<Opened> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(opened_, std::nullopt);
    }
    // Tries once more, then again while another process holds the file, until the deadline.
    void Stop(std::chrono::steady_clock::time_point deadline) {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            deadline_ = deadline;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!stop_) wake_.wait_for(lock, options_.retryEvery, [&] { return stop_; });
            lock.unlock();
            bool lockedOut = false;
            std::optional<Opened> opened = TryOpen(lockedOut);
            lock.lock();
            if (opened) {
                opened_ = std::move(opened);
                ready_.store(true, std::memory_order_release);
                return;
            }
            if (!stop_) continue;
            const auto now = std::chrono::steady_clock::now();
            if (!lockedOut || now >= deadline_) return;
            wake_.wait_until(lock, std::min(now + options_.retryEvery, deadline_));
        }
    }

    std::optional<Opened> TryOpen(bool& lockedOut) {
        try {
            PrefMap ignored;  // the run goes on with what it read at the start
            Opened opened;
            opened.db = OpenAndLoad(file_, ignored, Access::Reopen, options_.busyTimeout);
            opened.statements = PrepareWrites(opened.db.get());
            return opened;
        } catch (const OpenFailure& failure) {
            lockedOut = IsLockedOut(failure.code);
            return std::nullopt;
        }
    }

    const fs::path file_;
    const SqlitePrefsOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    std::optional<Opened> opened_;
    std::atomic<bool> ready_{false};
    std::thread thread_;
};

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, SqlitePrefsOptions options)
    : file_(std::move(file)), options_(options) {
    const std::string name = file_.string();
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    const bool existed = fs::exists(file_, ec);

    PrefMap values;
    Db db;
    WriteStatements statements;
    auto open = [&](Access access) {
        statements = {};
        db.reset();
        values.clear();
        db = OpenAndLoad(file_, values, access, options_.busyTimeout);
        if (access == Access::ReadWrite) statements = PrepareWrites(db.get());
    };
    auto giveUp = [&] {
        statements = {};
        db.reset();
        values.clear();
    };
    SayDroppedWalCommits();
    try {
        open(Access::ReadWrite);
    } catch (const OpenFailure& failure) {
        giveUp();
        std::optional<OpenFailure> damage;
        if (IsLockedOut(failure.code)) {
            // What the file holds is still the player's progress: read it as it stands when no
            // half-made change is in its journals, and keep this run's changes for the next start.
            // Changes made on an empty view are not kept: they would land over the real progress.
            const fs::path journal = file_.string() + "-journal";
            const bool settled = !fs::exists(file_.string() + "-wal", ec) &&
                                 (!fs::exists(journal, ec) || fs::file_size(journal, ec) == 0);
            bool loaded = false;
            if (settled) {
                try {
                    open(Access::Immutable);
                    db.reset();
                    loaded = true;
                } catch (const OpenFailure&) {
                    giveUp();
                }
            }
            // Mid-change: a private copy rolls the change back (or replays the log) by itself.
            StoreCopy copy;
            std::string why;
            if (!loaded && copy.Make(file_, &why)) {
                try {
                    Db read = OpenAndLoad(copy.file(), values, Access::ReadWrite, options_.busyTimeout);
                    loaded = true;
                } catch (const OpenFailure&) {
                    values.clear();
                }
            }
            keepUnsaved_ = loaded;
            if (loaded)
                Log::Error("Preferences file '{}' is held by another process ({}); read it as it stands, and this "
                           "run's changes are saved once it is free (or kept in '{}' for the next start).", name,
                           failure.what(), PendingWritesPath(file_).string());
            else
                Log::Error("Preferences file '{}' is held by another process ({}) in the middle of a change; it is "
                           "left as it is, every entry starts empty and preferences will not be saved this run.",
                           name, failure.what());
        } else if (!existed) {
            Log::Error("Could not create preferences file '{}' ({}); preferences will not be saved this run.",
                       name, failure.what());
        } else if (IsDamage(failure.code)) {
            damage = failure;
        } else {
            // Healthy but not writable here: the progress in it is still the player's.
            try {
                try {
                    open(Access::ReadOnly);
                } catch (const OpenFailure& readOnly) {
                    // Read as the file stands when its log holds no commit: an empty log is what the
                    // failed attempt to write leaves on a full disk.
                    const fs::path wal = file_.string() + "-wal";
                    if (IsDamage(readOnly.code) || (fs::exists(wal, ec) && fs::file_size(wal, ec) != 0)) throw;
                    open(Access::Immutable);
                }
                keepUnsaved_ = MayPass(failure.code);
                if (keepUnsaved_)
                    Log::Error("Preferences file '{}' cannot be written ({}); read it, and this run's changes are "
                               "saved once it can be (or kept in '{}' for the next start).", name, failure.what(),
                               PendingWritesPath(file_).string());
                else
                    Log::Error("Preferences file '{}' cannot be written ({}); using it read-only, so changes "
                               "are kept for this run only.", name, failure.what());
                db.reset();  // everything is loaded; the file is not touched until it can be written
            } catch (const OpenFailure& again) {
                giveUp();
                if (IsDamage(again.code)) {
                    damage = again;
                } else {
                    Log::Error("Preferences file '{}' cannot be opened ({}); it is left as it is and preferences "
                               "will not be saved this run.", name, again.what());
                }
            }
        }
        if (damage) {
            std::string why;
            std::optional<fs::path> aside = MoveAside(file_, why);
            if (!aside) {
                Log::Error("Preferences file '{}' is damaged ({}) and could not be moved aside ({}); "
                           "preferences will not be saved this run.", name, damage->what(), why);
            } else {
                try {
                    open(Access::ReadWrite);
                    Log::Error("Preferences file '{}' is damaged ({}); moved it aside to '{}' and started with "
                               "empty preferences.", name, damage->what(), aside->string());
                } catch (const OpenFailure& again) {
                    giveUp();
                    Log::Error("Preferences file '{}' is damaged ({}); moved it aside to '{}', but a new file "
                               "could not be created ({}); preferences will not be saved this run.",
                               name, damage->what(), aside->string(), again.what());
                }
            }
        }
    }
    std::optional<PrefBatch> pending;
    if (db || keepUnsaved_) pending = TakePendingWrites(values);
    ResetValues(std::move(values));
    if (db) writer_ = std::make_unique<Writer>(std::move(db), std::move(statements), name, options_);
    if (pending && writer_) LandPendingWrites(*pending);
    if (!keepUnsaved_) return;
    if (pending) {
        unsaved_.Merge(*pending);
        earlierRunKept_ = pending->size();
    }
    // Without threads there is no one to keep trying: the changes are kept for the next start.
    if (os::HasThreads()) reopener_ = std::make_unique<Reopener>(file_, options_);
}

void SqlitePreferenceStore::StartWriting(Opened opened) {
    writer_ = std::make_unique<Writer>(std::move(opened.db), std::move(opened.statements), file_.string(), options_);
    keepUnsaved_ = false;
    unsaved_.Compact();
    Log::Info("Preferences file '{}' can be written again; the {} changed entries held since the start are saved to it.",
              file_.string(), unsaved_.size());
    if (!unsaved_.Empty()) writer_->Hand(unsaved_);
    if (earlierRunKept_) writer_->RemoveOnceLanded(PendingWritesPath(file_), *earlierRunKept_);
}

// SQLite replays the log up to a damaged frame and drops what follows without a word; the player
// hears of it, and the log as it was is kept for whoever wants to look.
void SqlitePreferenceStore::SayDroppedWalCommits() {
    const fs::path wal = file_.string() + "-wal";
    const int dropped = DroppedWalCommits(wal);
    if (dropped == 0) return;
    std::error_code ec;
    const fs::path copy = file_.string() + ".damaged-" + TimeStamp() + "-wal";
    fs::copy_file(wal, copy, fs::copy_options::skip_existing, ec);
    Log::Error("Preferences file '{}': its write-ahead log is damaged, so its last {} saved changes are dropped{}.",
               file_.string(), dropped, ec ? "" : fmt::format(" (the log is copied to '{}')", copy.string()));
}

std::optional<PrefBatch> SqlitePreferenceStore::TakePendingWrites(PrefMap& values) {
    std::string why;
    std::optional<PrefBatch> pending = ReadPendingWrites(PendingWritesPath(file_), &why);
    if (!pending) {
        if (!why.empty())
            Log::Error("Changes kept from an earlier run in '{}' cannot be used ({}); the file is left as it is.",
                       PendingWritesPath(file_).string(), why);
        return std::nullopt;
    }
    ApplyBatch(*pending, values);
    return pending;
}

void SqlitePreferenceStore::LandPendingWrites(PrefBatch& pending) {
    const size_t count = pending.size();
    writer_->Hand(pending);
    // Until they land the file stays: the writer retries, and at close what is still held is
    // kept in it again.
    if (!writer_->WaitCommitted()) return;
    std::error_code ec;
    fs::remove(PendingWritesPath(file_), ec);
    Log::Info("Preferences: {} changed entries kept from an earlier run are saved to '{}'.", count, file_.string());
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Another process holding the file at quit is waited for a while: the changes are the
    // player's progress. Any other failure would only repeat.
    const auto deadline = std::chrono::steady_clock::now() + options_.closeDeadline;
    EndFrame();
    if (!writer_ && reopener_) {
        reopener_->Stop(deadline);
        std::optional<Opened> opened = reopener_->Take();
        reopener_.reset();
        if (opened) StartWriting(std::move(*opened));
    }
    if (!writer_) {
        if (keepUnsaved_) KeepUnsaved(unsaved_);
        return;
    }
    while (!writer_->WaitCommitted() && writer_->LockedOut() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            options_.retryEvery, deadline - std::chrono::steady_clock::now()));
    LogWriterReports();
    const bool unsaved = writer_->HeldWrites() > 0;
    writer_->Stop();
    if (unsaved) {
        PrefBatch left = writer_->TakeUnsaved();
        KeepUnsaved(left);
    }
    writer_.reset();
}

void SqlitePreferenceStore::KeepUnsaved(const PrefBatch& unsaved) {
    if (unsaved.Empty()) return;
    // Added to what an earlier run kept, so a second run under the lock loses nothing either.
    const fs::path pendingFile = PendingWritesPath(file_);
    std::string why;
    PrefBatch all = ReadPendingWrites(pendingFile, &why).value_or(PrefBatch{});
    all.Merge(unsaved);
    all.Compact();
    if (!WritePendingWrites(pendingFile, all, &why)) {
        Log::Error("Preferences could not be saved to '{}' before closing, nor kept beside it ({}); {} changed "
                   "entries are lost.", file_.string(), why, unsaved.size());
        return;
    }
    Log::Error("Preferences could not be saved to '{}' before closing; {} changed entries are pending in '{}' and "
               "are saved at the next start.", file_.string(), all.size(),
               pendingFile.string());
}

void SqlitePreferenceStore::Commit(PrefBatch& batch) {
    if (!writer_) {
        if (keepUnsaved_ && !batch.Empty()) {
            unsaved_.Merge(batch);
            // A file that stays locked or full would otherwise make it grow with every frame.
            if (unsaved_.size() > compactAbove_) {
                unsaved_.Compact();
                compactAbove_ = 2 * unsaved_.size() + 256;
            }
        }
        if (reopener_ && reopener_->Ready()) {
            std::optional<Opened> opened = reopener_->Take();
            reopener_.reset();
            if (opened) StartWriting(std::move(*opened));
        }
        return;
    }
    if (!batch.Empty()) writer_->Hand(batch);
    if (writer_->HasReports()) LogWriterReports();
}

void SqlitePreferenceStore::WaitDurable() {
    if (!writer_) return;
    writer_->WaitCommitted();
    LogWriterReports();
}

void SqlitePreferenceStore::LogWriterReports() {
    for (auto& [level, message] : writer_->TakeReports()) Log::Write(level, message);
}

fs::path DefaultPrefsPath() {
    fs::path base;
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        fs::path homeDir;
        if (home && *home) {
            homeDir = home;
        } else {
            passwd entry{};
            passwd* found = nullptr;
            char buffer[4096];
            if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) homeDir = found->pw_dir;
        }
        base = homeDir / ".local" / "share";
    }
    fs::path dir = base / "nightward";
    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows up, with one log line, when the store opens
    return dir / "prefs.sqlite3";
}

}  // namespace nw
