/*
 * Tests the preference stores through their interface and checks what they leave on disk. The
 * store writes its file apart from the calls that set values, so tests read values back from the
 * store at once but look at the file after a Flush, after closing the store, or by polling. A
 * separate raw SQLite connection inspects the file, sets traps in it or holds locks on it.
 * Messages are checked by capturing the log around the store's lifetime and counting matching
 * lines. Cases that need another user, a resource limit or a sudden death run in a forked child,
 * which reports through a pipe or its exit status.
 */
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PendingWrites.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "nw/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace nw {
namespace {

// A fresh folder for one test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer; afterwards
        // pattern holds the real folder name.
        std::string pattern = (fs::path(testing::TempDir()) / "nw-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload keeps the destructor from throwing when something in the folder
        // cannot be removed.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

// Collects what the log writes (to stdout or stderr) while it is alive.
class LogCapture {
public:
    // googletest allows one capture per stream at a time, so two LogCapture objects must not be
    // alive together. Logging is switched on first, because a log that is off would make a count
    // of zero prove nothing.
    LogCapture() {
        Log::SetEnabled(true);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    ~LogCapture() { Stop(); }
    const std::string& Stop() {
        // A capture can be collected only once, yet LinesWith, failure messages and the destructor
        // all come through here. The first call stores the text and later ones return the same
        // string; what is logged after that first call is not in it.
        if (!stopped_) {
            text_ = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
            stopped_ = true;
        }
        return text_;
    }
    // Ends the capture, then counts lines rather than occurrences: for the text "a a\na" and the
    // needle "a" the result is 2. Call it only after the action whose messages are wanted.
    int LinesWith(const std::string& needle) {
        Stop();
        int count = 0;
        size_t start = 0;
        while (start < text_.size()) {
            size_t end = text_.find('\n', start);
            // A last line without a newline still counts: end becomes the text size, and start =
            // end + 1 then ends the loop.
            if (end == std::string::npos) end = text_.size();
            if (std::string_view(text_).substr(start, end - start).find(needle) != std::string_view::npos) ++count;
            start = end + 1;
        }
        return count;
    }

private:
    bool stopped_ = false;
    std::string text_;
};

// A plain sqlite3 connection, as a player inspecting the file would have.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // sqlite3_open normally hands back a handle even when it fails, which is why the message
        // can be read from db_ and the destructor closes it either way.
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        // The store commits from its own connection, so a raw statement may meet a short lock; it
        // waits up to two seconds instead of failing at once.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    // Runs fixed test SQL; returns false (and the message) on failure.
    bool Exec(const char* sql, std::string* error = nullptr) {
        char* message = nullptr;
        // sqlite3_exec runs the statements in order and stops at the first that fails. Outside a
        // transaction, the ones before it stay done.
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK && error) *error = message ? message : "";
        // SQLite allocated the message, so SQLite must free it; null, the case without an error,
        // is accepted.
        sqlite3_free(message);
        return rc == SQLITE_OK;
    }
    // Every row of a query, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> Rows(const char* sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // Asking for the text first makes SQLite convert the value, so the byte count read
                // next belongs to that text. Passing the count keeps embedded zero bytes. Numbers
                // arrive as text too, so a real 3 reads "3.0".
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.push_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        // The statement must be finalized before the destructor runs, as sqlite3_close refuses to
        // close a connection with open statements.
        sqlite3_finalize(stmt);
        return rows;
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

using Rows = std::vector<std::vector<std::string>>;

// "prefs.sqlite3.damaged-YYYYMMDD-HHMMSS", optionally followed by "-N".
bool IsDamagedCopyName(const std::string& name) {
    // After the prefix come 8 digits, a dash and 6 digits, 15 characters in all. With
    // "12345678-123456-2" the dash at index 15 is followed by one digit, so it matches. A sibling
    // ending in "-wal" fails at index 16, so only the database copies are counted, not the files
    // moved with them.
    const std::string prefix = "prefs.sqlite3.damaged-";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    auto digits = [&](size_t from, size_t count) {
        // The bounds check makes a short name give false. In the condition below, the size test
        // likewise comes before rest[8] is read.
        if (from + count > rest.size()) return false;
        return std::all_of(rest.begin() + from, rest.begin() + from + count, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsDamagedCopyName(entry.path().filename().string())) found.push_back(entry.path());
    // Directory order is unspecified, so the paths are sorted to give a stable result.
    std::sort(found.begin(), found.end());
    return found;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    // Replaces whatever the file held. The stream closes on return, so the bytes are in the file
    // before a store opens it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so comparisons against expected text
    // also fail when the file is absent.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---------------------------------------------------------------------------------------------
// What every store does, in memory or on disk.

struct StoreMaker {
    const char* name;
    // Receives the fixture's scratch folder; the memory maker ignores it and the SQLite maker puts
    // its file there.
    std::function<std::unique_ptr<PreferenceStore>(const fs::path& dir)> make;
};

class StoreBehaviour : public testing::TestWithParam<StoreMaker> {
protected:
    // The store is a local of the test body and dir_ a fixture member, so the store closes before
    // its folder is removed.
    std::unique_ptr<PreferenceStore> Make() { return GetParam().make(dir_.path()); }
    ScratchDir dir_;
};

// Runs once for the memory store and once for the SQLite store, so both must agree on kinds,
// defaults and ordering. There is no conversion between kinds: an int read of a float entry gives
// the caller's default, not a rounded number.
TEST_P(StoreBehaviour, KindsDefaultsAndExistence) {
    auto store = Make();
    store->SetInt("i", 7);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "text");
    store->EndFrame();

    EXPECT_EQ(store->GetInt("i"), 7);
    EXPECT_EQ(store->GetFloat("f"), 1.5f);
    EXPECT_EQ(store->GetString("s"), "text");
    for (const char* name : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(name)) << name;

    // A read of another kind, or of a missing entry, gives the default.
    EXPECT_EQ(store->GetInt("f", -3), -3);
    EXPECT_EQ(store->GetInt("s", -3), -3);
    EXPECT_EQ(store->GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("i", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->HasKey("I"));  // names are case-sensitive
    EXPECT_FALSE(store->Find("missing"));

    // One entry per name: writing another kind replaces it.
    store->SetString("i", "now text");
    // The old int 7 must be gone, not hidden behind the text: an int read now falls back to -1.
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->Find("i"), PrefValue::String("now text"));

    // Entries come sorted by name, although they were set in the order i, f, s. The count of three
    // shows that rewriting "i" added no second entry.
    auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "f");
    EXPECT_EQ(entries[1].first, "i");
    EXPECT_EQ(entries[2].first, "s");
}

// DeleteAll has to clear both a and b from an ended frame and c, which was set in the frame still
// open. Then d, set after it in that same frame, must survive, so the order of calls within a
// frame counts.
TEST_P(StoreBehaviour, DeleteAllEmptiesEverythingAndLaterWritesStay) {
    auto store = Make();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    store->EndFrame();
    store->SetInt("c", 3);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->GetInt("a", 9), 9);
    store->SetFloat("d", 4.0f);
    store->Flush();
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetFloat("d"), 4.0f);
}

// A batch's writes as "name=value", in order.
std::vector<std::string> Listed(const PrefBatch& batch) {
    std::vector<std::string> out;
    for (const PrefBatch::Write& w : batch.writes()) {
        // Text is put in quotes so that a string and a number with the same characters stay
        // distinguishable in the expected lists.
        std::string value = w.kind == PrefKind::Int     ? std::to_string(w.i)
                            : w.kind == PrefKind::Float ? std::to_string(w.f)
                                                        : "'" + std::string(batch.TextOf(w)) + "'";
        out.push_back(std::string(batch.NameOf(w)) + "=" + value);
    }
    return out;
}

// Merge alone keeps both writes of x, in order. Compact then drops x=1 because a later x exists,
// and the survivors keep the places of their last writes: s, x, y.
TEST(PrefBatchTest, MergeAppendsAndCompactKeepsEachNamesLastWrite) {
    PrefBatch held;
    held.Add("x", PrefValue::Int(1));
    held.Add("s", PrefValue::String("one"));
    PrefBatch later;
    later.Add("x", PrefValue::String("two"));
    later.Add("y", PrefValue::Int(3));
    held.Merge(later);
    EXPECT_EQ(Listed(held), (std::vector<std::string>{"x=1", "s='one'", "x='two'", "y=3"}));
    held.Compact();
    EXPECT_EQ(Listed(held), (std::vector<std::string>{"s='one'", "x='two'", "y=3"}));
    EXPECT_FALSE(held.deleteAll);

    // A later DeleteAll drops everything before it.
    PrefBatch cleared;
    // deleteAll is a flag beside the writes and stands for a deletion before them, so z is kept.
    // Merging this batch throws away the three writes already held and passes the flag on.
    cleared.deleteAll = true;
    cleared.Add("z", PrefValue::Int(4));
    held.Merge(cleared);
    EXPECT_TRUE(held.deleteAll);
    EXPECT_EQ(Listed(held), (std::vector<std::string>{"z=4"}));
    held.Clear();
    EXPECT_TRUE(held.Empty());
}

// Each StoreBehaviour test is instantiated once per maker; the last lambda supplies the name
// suffix, Memory or Sqlite, which must be usable in a test name.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreBehaviour,
    testing::Values(StoreMaker{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }},
                    StoreMaker{"Sqlite",
                               [](const fs::path& dir) {
                                   return std::make_unique<SqlitePreferenceStore>(dir / "prefs.sqlite3");
                               }}),
    [](const testing::TestParamInfo<StoreMaker>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The SQLite file.

class SqliteStore : public testing::Test {
protected:
    ScratchDir dir_;
    // Initialised from dir_, so it has to stay declared after it.
    fs::path file_ = dir_ / "prefs.sqlite3";
};

// Reads the file through a second connection while the store is still open, so the Flush is what
// guarantees that the rows are there.
TEST_F(SqliteStore, FileShowsEachEntryWithItsKindAndStorageClass) {
    {
        SqlitePreferenceStore store(file_);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("difficultyLevel", 4);
        store.SetInt("min", INT_MIN);
        store.SetFloat("music", 0.1f);
        store.SetString("name", "Nacht \xC3\xBC");
        store.Flush();

        RawDb raw(file_);
        // The float's digits are blanked here, because 0.1f widened to double is not 0.1 and its
        // printed form is awkward to compare. The typeof column still proves it is stored as a
        // real, and its value is checked bit for bit below.
        EXPECT_EQ(raw.Rows("SELECT name, kind, typeof(value), iif(kind = 'float', '', value) FROM prefs "
                           "ORDER BY name"),
                  (Rows{{"difficultyLevel", "int", "integer", "4"},
                        {"min", "int", "integer", "-2147483648"},
                        {"music", "float", "real", ""},
                        {"name", "string", "text", "Nacht \xC3\xBC"}}));
        // WAL mode is recorded in the database file, so another connection sees it too.
        EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (Rows{{"wal"}}));
        // The table is the documented one: name is the key and kind is checked.
        EXPECT_EQ(raw.Rows("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid"),
                  (Rows{{"name", "TEXT", "1"}, {"kind", "TEXT", "0"}, {"value", "", "0"}}));
        EXPECT_FALSE(raw.Exec("INSERT INTO prefs VALUES('x', 'bool', 1)"));
    }
    // The float is the exact bits written.
    RawDb raw(file_);
    // Rows would turn the number into text, so the double is fetched directly. Widening float to
    // double loses nothing, which makes exact equality the right check.
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.get(), "SELECT value FROM prefs WHERE name = 'music'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_double(stmt, 0), static_cast<double>(0.1f));
    sqlite3_finalize(stmt);
}

TEST_F(SqliteStore, ReopenGivesBackEveryValueExactly) {
    // The explicit length keeps the zero byte and the b; built from the bare literal the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    {
        SqlitePreferenceStore store(file_);
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        store.SetFloat("tiny", 1e-42f);  // subnormal
        store.SetFloat("inf", INFINITY);
        store.SetFloat("nan", NAN);
        store.SetFloat("negzero", -0.0f);
        store.SetString("empty", "");
        store.SetString("nul", withNul);
        store.SetString("", "empty name");
        store.EndFrame();
    }  // closing waits for the commit
    SqlitePreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetFloat("tiny"), 1e-42f);
    EXPECT_EQ(store.GetFloat("inf"), INFINITY);
    // NaN differs from itself and -0.0f equals 0.0f, so an equality check would fail for the first
    // and miss a lost sign for the second.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_TRUE(std::signbit(store.GetFloat("negzero")));
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string is an entry, not a missing one, so the default must not be returned.
    EXPECT_EQ(store.GetString("empty", "dflt"), "");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString(""), "empty name");
    EXPECT_EQ(store.Entries().size(), 9u);

    // Here DeleteAll acts on rows loaded from the file rather than on writes of this run. The
    // third store opens while this one is still open and must find just the entry set after the
    // deletion.
    store.DeleteAll();
    store.SetInt("after", 1);
    store.Flush();
    SqlitePreferenceStore again(file_);
    ASSERT_EQ(again.Entries().size(), 1u);
    EXPECT_EQ(again.GetInt("after"), 1);
}

// Triggers record what each commit actually wrote to the table.
TEST_F(SqliteStore, FrameWritesAreCoalescedBeforeTheyReachTheFile) {
    // The store comes first because the triggers need the prefs table to exist. They live in the
    // database, so they also fire for the store's own connection; covering both insert and update
    // makes the audit independent of how the store replaces a row.
    SqlitePreferenceStore store(file_);
    RawDb raw(file_);
    ASSERT_TRUE(raw.Exec("CREATE TABLE audit(what TEXT);"
                         "CREATE TRIGGER ins AFTER INSERT ON prefs BEGIN "
                         "  INSERT INTO audit VALUES('set ' || NEW.name || '=' || NEW.kind || ':' || NEW.value); END;"
                         "CREATE TRIGGER upd AFTER UPDATE ON prefs BEGIN "
                         "  INSERT INTO audit VALUES('set ' || NEW.name || '=' || NEW.kind || ':' || NEW.value); END;"
                         "CREATE TRIGGER del AFTER DELETE ON prefs BEGIN "
                         "  INSERT INTO audit VALUES('del ' || OLD.name); END;"));

    // Three writes of x in one frame must reach the table as one. The audit expects only the last,
    // the float 3.0, followed by y.
    store.SetInt("x", 1);
    store.SetString("x", "two");
    store.SetFloat("x", 3.0f);
    store.SetInt("y", 1);
    store.Flush();
    EXPECT_EQ(raw.Rows("SELECT what FROM audit"), (Rows{{"set x=float:3.0"}, {"set y=int:1"}}));

    ASSERT_TRUE(raw.Exec("DELETE FROM audit"));
    // "lost" is set and deleted before any commit, so the audit shows neither a set nor a del for
    // it. The deletions of x and y appear because the previous Flush had put them in the table.
    store.SetInt("lost", 1);
    store.DeleteAll();
    store.SetInt("kept", 2);
    store.Flush();
    EXPECT_EQ(raw.Rows("SELECT what FROM audit"), (Rows{{"del x"}, {"del y"}, {"set kept=int:2"}}));
    EXPECT_EQ(raw.Rows("SELECT name FROM prefs"), (Rows{{"kept"}}));
}

// A commit that fails half-way leaves nothing of its frame in the file, keeps the values in
// memory, logs once, and goes in with the next commit.
TEST_F(SqliteStore, FailedFrameIsAllOrNothingAndRetriedWithTheNext) {
    // The trigger aborts the insert of one chosen name, which makes a commit fail in the middle on
    // demand.
    SqlitePreferenceStore store(file_);
    RawDb raw(file_);
    ASSERT_TRUE(raw.Exec("CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.name = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'poisoned by the test'); END;"));
    {
        LogCapture log;
        store.SetInt("a", 1);  // written before the failing row: must be rolled back
        store.SetInt("poison", 2);
        store.SetInt("z", 3);
        store.Flush();
        store.SetInt("b", 4);
        // The second commit carries the held writes along with b, so it meets the trigger again
        // and b stays out of the file too. The repeated failure must not add a second log line.
        store.Flush();
        EXPECT_EQ(log.LinesWith("Could not save preferences"), 1) << log.Stop();
        EXPECT_EQ(log.LinesWith(file_.string()), 1) << log.Stop();
    }
    // Zero rows prove the rollback, since "a" would otherwise have gone in before the failing row.
    // The store still answers with the values in memory.
    EXPECT_EQ(raw.Rows("SELECT count(*) FROM prefs"), (Rows{{"0"}}));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetInt("b"), 4);

    // With the trigger gone the next commit takes all five entries: a, poison and z from the first
    // frame, b from the second and c from this one.
    ASSERT_TRUE(raw.Exec("DROP TRIGGER poison"));
    {
        LogCapture log;
        store.SetInt("c", 5);
        store.Flush();
        EXPECT_EQ(log.LinesWith("saved to"), 1) << log.Stop();
    }
    EXPECT_EQ(raw.Rows("SELECT name, value FROM prefs ORDER BY name"),
              (Rows{{"a", "1"}, {"b", "4"}, {"c", "5"}, {"poison", "2"}, {"z", "3"}}));
}

// ---------------------------------------------------------------------------------------------
// Damaged files: moved aside, one error, and the game goes on with an empty store.

struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* reported;  // part of the error line
};
// Test names show the case, not the bytes of the record.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The raw connection closes on return, so the prepared file is complete and unlocked when the
// store opens it.
void WithRaw(const fs::path& file, const char* sql) {
    RawDb raw(file);
    std::string error;
    if (!raw.Exec(sql, &error)) ADD_FAILURE() << error;
}

// Has the expected columns but no CHECK on kind, so rows the real table would refuse can be
// inserted. The value column has no type, so 'seven' stays text. The fault then lies in a row and
// not in the table's shape.
constexpr const char* kLooseTable = "CREATE TABLE prefs(name TEXT PRIMARY KEY, kind TEXT, value);";

class DamagedFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideAndTheStoreStartsEmpty) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    GetParam().make(file);
    // Read before the store opens the file, because the copy moved aside must match these bytes
    // exactly.
    const std::string before = ReadFile(file);

    std::unique_ptr<SqlitePreferenceStore> store;
    {
        // The capture opens before the constructor, where the damage is found and reported. Naming
        // the file, the reason and the move are each expected on exactly one line.
        LogCapture log;
        store = std::make_unique<SqlitePreferenceStore>(file);
        EXPECT_EQ(log.LinesWith(file.string()), 1) << log.Stop();
        EXPECT_EQ(log.LinesWith(GetParam().reported), 1) << log.Stop();
        EXPECT_EQ(log.LinesWith("moved it aside"), 1) << log.Stop();
    }
    EXPECT_TRUE(store->Entries().empty());
    // After the move a new database takes the old path, so the store can save again within the
    // same run.
    EXPECT_TRUE(store->IsPersistent());

    auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == before) << "the moved file differs from the damaged one";

    store->SetInt("fresh", 1);
    // Closing commits "fresh" to the new file. Opening it again must find the entry and log
    // nothing, which shows the replacement is a healthy database.
    store.reset();
    LogCapture quiet;
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(quiet.Stop(), "");
}

// The cases cover content that is no database, then the table's shape, single rows and a broken
// page. For the ranges, 4294967296 is 2^32, which fits SQLite's 64-bit integer but not an int, and
// 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    testing::Values(
        Damage{"NotADatabase", [](const fs::path& f) { WriteFile(f, std::string(3000, 'x')); }, "not a database"},
        Damage{"WrongColumns", [](const fs::path& f) { WithRaw(f, "CREATE TABLE prefs(a, b);"); },
               "table prefs is not"},
        Damage{"NameIsNotText",
               [](const fs::path& f) { WithRaw(f, "CREATE TABLE prefs(name INTEGER PRIMARY KEY, kind, value);"); },
               "table prefs is not"},
        Damage{"PrefsIsAView", [](const fs::path& f) { WithRaw(f, "CREATE VIEW prefs AS SELECT 1;"); },
               "prefs is a view"},
        Damage{"UnknownKind",
               [](const fs::path& f) { WithRaw(f, (std::string(kLooseTable) + "INSERT INTO prefs VALUES('k','bool',1);").c_str()); },
               "unknown kind \"bool\""},
        Damage{"IntHoldsText",
               [](const fs::path& f) { WithRaw(f, (std::string(kLooseTable) + "INSERT INTO prefs VALUES('k','int','seven');").c_str()); },
               "\"k\" of kind int"},
        Damage{"IntOutOfRange",
               [](const fs::path& f) { WithRaw(f, (std::string(kLooseTable) + "INSERT INTO prefs VALUES('k','int',4294967296);").c_str()); },
               "\"k\" of kind int"},
        Damage{"FloatOutOfRange",
               [](const fs::path& f) { WithRaw(f, (std::string(kLooseTable) + "INSERT INTO prefs VALUES('k','float',1e300);").c_str()); },
               "\"k\" of kind float"},
        Damage{"StringHoldsBlob",
               [](const fs::path& f) { WithRaw(f, (std::string(kLooseTable) + "INSERT INTO prefs VALUES('k','string',x'00ff');").c_str()); },
               "\"k\" of kind string"},
        Damage{"MissingName",
               [](const fs::path& f) { WithRaw(f, (std::string(kLooseTable) + "INSERT INTO prefs VALUES(NULL,'int',1);").c_str()); },
               "has no name"},
        Damage{"CorruptPage",
               [](const fs::path& f) {
                   {
                       // The inner block closes the store, which folds the write-ahead log into
                       // the main file; otherwise the rows might not be in the bytes read next.
                       SqlitePreferenceStore store(f);
                       for (int i = 0; i < 50; ++i) store.SetString("entry" + std::to_string(i), std::string(60, 'v'));
                   }
                   std::string bytes = ReadFile(f);
                   ASSERT_GT(bytes.size(), 8192u);
                   // With 4096-byte pages, offset 4096 is where page 2 starts. Page 1, with the
                   // header and the schema, stays intact, so the file still opens as a database
                   // and the damage shows when the table is read. The size check above ensures
                   // that the page is there to overwrite.
                   bytes.replace(4096, 200, std::string(200, '\xA5'));  // the table's first page
                   WriteFile(f, bytes);
               },
               "damaged"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Each round puts a bad file with both siblings at the same path, and the store of the first round
// has closed before the second begins. Every copy must keep its own -wal and -shm under the copy's
// name, so nothing stale is left beside the new database.
TEST(DamagedFileSiblings, WalAndShmMoveWithTheFileAndNamesNeverClash) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    for (int round = 0; round < 2; ++round) {
        WriteFile(file, "garbage that is not a database at all, repeated. garbage that is not a database.");
        WriteFile(file.string() + "-wal", "stale wal");
        WriteFile(file.string() + "-shm", "stale shm");
        LogCapture log;
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.Entries().empty());
    }
    // Two rounds within the same second get a counter; otherwise the time stamps differ.
    auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        EXPECT_EQ(ReadFile(copy.string() + "-wal"), "stale wal") << copy;
        EXPECT_EQ(ReadFile(copy.string() + "-shm"), "stale shm") << copy;
    }
}

TEST(UnusableFile, StoreKeepsValuesInMemoryAndSaysSoOnce) {
    ScratchDir dir;
    // A regular file in place of the folder makes the path impossible to create for any user, root
    // included, so the test does not depend on permissions.
    WriteFile(dir / "blocker", "a file where the folder should be");
    const fs::path file = dir / "blocker" / "prefs.sqlite3";
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_EQ(log.LinesWith(file.string()), 1) << log.Stop();
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("level", 3);
    // Flush has to return although there is no file to write to, and the value must still be
    // readable afterwards.
    store.Flush();
    EXPECT_EQ(store.GetInt("level"), 3);
}

// ---------------------------------------------------------------------------------------------
// Healthy files the store may not write or read: the player's progress stays where it is.

// Permission bits do not stop root, so as root the body runs in a child that has become an
// ordinary user (nobody) and owns the folder; it returns what went wrong, "" when nothing did.
std::string AsPlayer(const fs::path& dir, const std::function<std::string()>& body) {
    if (geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    // The recursive walk does not include the starting folder itself, so that one is changed
    // separately afterwards.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (chown(entry.path().c_str(), kNobody, kNobody) != 0) return "chown failed";
    }
    if (chown(dir.c_str(), kNobody, kNobody) != 0) return "chown failed";
    // A forked child works on its own copy of memory, so its text has to come back through a pipe.
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // The group is changed first, because once the user id is given up the process may no
        // longer change its group.
        std::string problems = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? body() : "cannot become nobody";
        if (write(out[1], problems.data(), problems.size()) < 0) _exit(2);
        // _exit ends the child without running the exit handlers and static destructors inherited
        // from the test program.
        _exit(0);
    }
    // The parent must close its copy of the write end; otherwise read would never see the end of
    // the data and the loop below would hang.
    close(out[1]);
    std::string problems;
    char buffer[1024];
    // The pipe is drained before waitpid. In the other order, a child with more text than the pipe
    // holds would block in write while the parent waited for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed may have sent no text, so its status is added; without it an empty
    // result would pass for success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problems += " (the child ended with status " + std::to_string(status) + ")";
    return problems;
}

// Collects the checks of a child: each failed one adds a line.
struct Problems {
    // googletest failures raised in a forked child do not reach the parent, so checks gather text
    // here and the parent compares the whole with "".
    std::string text;
    void Check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

struct Unwritable {
    const char* name;
    // Applied to the file and its folder after a healthy store has been written and closed.
    fs::perms filePerms, dirPerms;
    bool loads;  // whether the stored progress can be read
};
void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }

class UnwritableFile : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableFile, KeepsTheProgressAndSaysSoOnce) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("bOOlleVEl3UNLOCkedbOOl", 1);
    }
    const std::string before = ReadFile(file);
    const Unwritable u = GetParam();
    std::string problems = AsPlayer(dir.path(), [&] {
        Problems p;
        // Set inside the body, because by then the player owns both and only an owner or root may
        // change the bits.
        fs::permissions(file, u.filePerms);
        fs::permissions(dir.path(), u.dirPerms);
        {
            LogCapture log;
            SqlitePreferenceStore store(file);
            p.Check(!store.IsPersistent(), "the store claims it can write");
            // Where the file can be read, the stored 1 must show although it cannot be saved to.
            // Where it cannot, the caller's default -1 comes back.
            p.Check(store.GetInt("bOOlleVEl3UNLOCkedbOOl", -1) == (u.loads ? 1 : -1), "the progress read is wrong");
            store.SetInt("bOOlleVEl4UNLOCkedbOOl", 1);
            store.Flush();
            p.Check(store.GetInt("bOOlleVEl4UNLOCkedbOOl") == 1, "a change is not kept for the run");
            p.Check(log.LinesWith("Preferences file") == 1, "not one error: " + log.Stop());
            p.Check(log.LinesWith("damaged") == 0, "called damaged: " + log.Stop());
        }
        // Gives the folder its write permission back after the store has closed, so that the
        // scratch folder can be removed later.
        fs::permissions(dir.path(), fs::perms::owner_all);
        p.Check(DamagedCopies(dir.path()).empty(), "the file was moved aside");
        return p.text;
    });
    EXPECT_EQ(problems, "");
    // Back in the parent, the file is made readable again before its bytes are compared, since the
    // Unreadable case left it with no permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ReadFile(file) == before) << "the file was changed";
    SqlitePreferenceStore again(file);
    EXPECT_EQ(again.GetInt("bOOlleVEl3UNLOCkedbOOl"), 1);
    // The change made while the file was unwritable lasted for that run only; the earlier progress
    // is still there.
    EXPECT_FALSE(again.HasKey("bOOlleVEl4UNLOCkedbOOl"));
}

constexpr fs::perms kReadOnly = fs::perms::owner_read;
// Search permission without write lets a file in the folder be opened by name, but none can be
// created or renamed there, so neither a journal nor a moved-aside copy is possible.
constexpr fs::perms kFolderReadOnly = fs::perms::owner_read | fs::perms::owner_exec;
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnwritableFile,
    testing::Values(Unwritable{"ReadOnlyFile", kReadOnly, fs::perms::owner_all, true},
                    Unwritable{"ReadOnlyFileAndFolder", kReadOnly, kFolderReadOnly, true},
                    Unwritable{"ReadOnlyFolder", fs::perms::owner_read | fs::perms::owner_write, kFolderReadOnly, true},
                    Unwritable{"Unreadable", fs::perms::none, fs::perms::owner_all, false}),
    [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// Whoever runs the test: a folder where the file should be cannot be opened, and is no damage.
TEST(UnopenableFile, IsLeftAsItIsWithOneError) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    // SQLite cannot open a directory as a database. The path exists and must be reported without
    // being renamed or replaced.
    fs::create_directory(file);
    LogCapture log;
    SqlitePreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.LinesWith("cannot be opened"), 1) << log.Stop();
    EXPECT_EQ(log.LinesWith("damaged"), 0) << log.Stop();
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
}

// Another process holding the write lock: the frame waits in the store, not in the game, and
// lands once the lock is let go, whether the game goes on or is closing.
class LockedStore : public testing::Test {
protected:
    // The 50 ms busy timeout is shorter than the 300 to 600 ms for which HoldLockFor is used, so a
    // commit made under the lock fails first. The 5 s close deadline outlasts the locks in the
    // tests that use it unchanged, so closing can wait them out.
    static constexpr SqlitePrefsOptions kQuick{.busyTimeout = std::chrono::milliseconds(50),
                                               .retryEvery = std::chrono::milliseconds(20),
                                               .closeDeadline = std::chrono::milliseconds(5000)};
    ScratchDir dir_;
    fs::path file_ = dir_ / "prefs.sqlite3";

    // Holds the write lock from another connection until the returned thread lets go.
    std::thread HoldLockFor(std::chrono::milliseconds time) {
        // The connection is shared with the thread because it must outlive this function. BEGIN
        // IMMEDIATE runs before the thread starts, so the write lock is already held when the
        // caller goes on. The caller has to join the returned thread.
        auto raw = std::make_shared<RawDb>(file_);
        EXPECT_TRUE(raw->Exec("BEGIN IMMEDIATE"));
        return std::thread([raw, time] {
            std::this_thread::sleep_for(time);
            EXPECT_TRUE(raw->Exec("COMMIT"));
        });
    }
    // A fresh connection for each call sees only what has been committed, not what the store still
    // holds in memory.
    Rows Stored() { return RawDb(file_).Rows("SELECT name, value FROM prefs ORDER BY name"); }
};

TEST_F(LockedStore, AFrameWrittenWhileLockedLandsWhenTheLockGoes) {
    SqlitePreferenceStore store(file_, kQuick);
    // Committed before the lock is taken, so the table exists and one row is known to be in the
    // file; the poll below then waits for the second.
    store.SetInt("kept", 1);
    store.Flush();
    std::thread holder = HoldLockFor(std::chrono::milliseconds(300));
    {
        LogCapture log;
        store.SetInt("progress", 2);
        store.Flush();  // fails: the lock outlasts the busy timeout
        EXPECT_EQ(log.LinesWith("Could not save preferences"), 1) << log.Stop();
    }
    holder.join();
    // Nothing new is written: the writer tries again by itself.
    Rows rows;
    // Polls for up to 200 rounds of 10 ms, about two seconds plus query time, and stops as soon as
    // both rows are there.
    for (int i = 0; i < 200 && rows.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rows = Stored();
    }
    EXPECT_EQ(rows, (Rows{{"kept", "1"}, {"progress", "2"}}));
}

TEST_F(LockedStore, ClosingWaitsForTheLockInsteadOfDroppingTheFrame) {
    // Declared outside the block so that it can be joined after the store has closed. The close
    // begins well within the 400 ms of the lock and has 5 s to wait, so the frame must reach the
    // file itself.
    std::thread holder;
    {
        SqlitePreferenceStore store(file_, kQuick);
        holder = HoldLockFor(std::chrono::milliseconds(400));
        store.SetInt("progress", 3);
        LogCapture log;
    }  // closes while the lock is still held
    holder.join();
    EXPECT_EQ(Stored(), (Rows{{"progress", "3"}}));
}

// The changes are kept beside the file, said in one line, and land at the next start that finds
// the file free.
TEST_F(LockedStore, ALockThatOutlastsTheCloseDeadlineKeepsTheChangesForTheNextStart) {
    SqlitePrefsOptions shortClose = kQuick;
    // At 150 ms the close gives up long before the 600 ms lock ends, which forces the change into
    // the pending file.
    shortClose.closeDeadline = std::chrono::milliseconds(150);
    const fs::path pending = file_.string() + ".pending";
    const std::string keptLine = "1 changed entries are pending in '" + pending.string() + "'";
    for (int run = 0; run < 2; ++run) {
        std::thread holder;
        // Declared before the store's block, so it also catches what the store logs while closing.
        LogCapture log;
        {
            SqlitePreferenceStore store(file_, shortClose);
            holder = HoldLockFor(std::chrono::milliseconds(600));
            // Run 0 sets progress to 4 and run 1 sets level to 5. Different names show whether the
            // first run's change landed separately from the second's.
            store.SetInt(run == 0 ? "progress" : "level", 4 + run);
        }
        holder.join();
        EXPECT_EQ(log.LinesWith(keptLine), 1) << log.Stop();
        // The second run found the file free at its start: the first run's change landed then.
        EXPECT_EQ(log.LinesWith("1 changed entries kept from an earlier run are saved"), run) << log.Stop();
        // After run 0 the table is still empty, as its change is only pending. Run 1 opens before
        // its lock is taken, so progress lands then, while level becomes the one entry pending.
        EXPECT_EQ(Stored(), run == 0 ? Rows{} : (Rows{{"progress", "4"}}));
    }
    {
        SqlitePreferenceStore store(file_, kQuick);
        EXPECT_EQ(store.GetInt("progress"), 4);
        EXPECT_EQ(store.GetInt("level"), 5);
    }
    EXPECT_EQ(Stored(), (Rows{{"level", "5"}, {"progress", "4"}}));
    // The pending file must go once its changes are in the database, or they would be applied
    // again at a later start over newer values.
    EXPECT_FALSE(fs::exists(pending));
}

// Another program's exclusive lock keeps every reader out. What the file last committed is read
// (from a private copy when the holder is in the middle of a change), the run's changes are held,
// and they land during the run once the lock goes, with the changes an earlier run kept.
struct HeldAtStart {
    const char* name;
    // Decides what a lock means: in rollback mode BEGIN EXCLUSIVE shuts readers out, whereas in
    // WAL mode that also takes locking_mode=EXCLUSIVE.
    const char* journalMode;
    const char* holderSql;  // run by the holder before the store opens; it keeps the lock
};

class LockedAtStart : public testing::TestWithParam<HeldAtStart> {};

TEST_P(LockedAtStart, ShowsTheLastCommitAndLandsTheHeldChangesOnceFree) {
    static constexpr SqlitePrefsOptions kQuick{.busyTimeout = std::chrono::milliseconds(50),
                                               .retryEvery = std::chrono::milliseconds(20),
                                               .closeDeadline = std::chrono::milliseconds(200)};
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3", pending = file.string() + ".pending";
    {
        RawDb raw(file);
        const std::string setup = std::string("PRAGMA journal_mode=") + GetParam().journalMode +
                                  "; CREATE TABLE prefs(name TEXT PRIMARY KEY, kind TEXT NOT NULL "
                                  "CHECK (kind IN ('int','float','string')), value); "
                                  "INSERT INTO prefs VALUES('unlocked', 'int', 27)";
        ASSERT_TRUE(raw.Exec(setup.c_str()));
    }
    // Writes the file an earlier run would have left, without needing such a run. Its level must
    // both show at once and land later.
    PrefBatch earlier;
    earlier.Add("level", PrefValue::Int(5));
    std::string why;
    ASSERT_TRUE(WritePendingWrites(pending, earlier, &why)) << why;

    auto holder = std::make_shared<RawDb>(file);
    ASSERT_TRUE(holder->Exec(GetParam().holderSql, &why)) << why;
    LogCapture log;
    SqlitePreferenceStore store(file, kQuick);
    // The text after << is evaluated only when a check fails, so on success the capture goes on
    // and can still catch the line about writing again. The value must be 27, not the 99 that some
    // holders have written but not committed.
    EXPECT_EQ(store.GetInt("unlocked"), 27) << log.Stop();
    EXPECT_EQ(store.GetInt("level"), 5) << "the earlier run's changes show";
    EXPECT_FALSE(store.HasKey("spill")) << "nothing of the holder's unfinished change";
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("unlocked", 28);
    store.EndFrame();
    // The rollback discards the holder's change. Closing the connection matters as well, because
    // with locking_mode=EXCLUSIVE the lock is kept until the connection goes.
    ASSERT_TRUE(holder->Exec("ROLLBACK"));
    holder.reset();

    // Goes on ending frames as a running game would, for up to 500 rounds of 10 ms, until the
    // store reports that it can write again.
    for (int i = 0; i < 500 && !store.IsPersistent(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        store.EndFrame();
    }
    ASSERT_TRUE(store.IsPersistent()) << "the file is opened for writing again during the run";
    store.Flush();
    // unlocked is 28 from this run and level 5 from the earlier one, so both sets of held changes
    // went in, and no spill row of the holder is left.
    EXPECT_EQ(RawDb(file).Rows("SELECT name, value FROM prefs ORDER BY name"),
              (Rows{{"level", "5"}, {"unlocked", "28"}}));
    EXPECT_FALSE(fs::exists(pending)) << "what an earlier run kept has landed";
    EXPECT_EQ(log.LinesWith("is held by another process"), 1) << log.Stop();
    EXPECT_EQ(log.LinesWith("can be written again"), 1) << log.Stop();
}

// The holders range from one that only reads to one that has written part of its change into the
// file. In the growing case 300 rows of 900 bytes, about 270 KB, cannot fit a two-page cache, so
// pages go to disk before any commit. The last case repeats the lock in WAL mode.
INSTANTIATE_TEST_SUITE_P(
    Store, LockedAtStart,
    testing::Values(
        HeldAtStart{"RollbackModeHolderOnlyReads", "DELETE", "BEGIN EXCLUSIVE; SELECT count(*) FROM prefs"},
        HeldAtStart{"RollbackModeHolderChangedARow", "DELETE",
                    "BEGIN EXCLUSIVE; UPDATE prefs SET value = 99 WHERE name = 'unlocked'"},
        // A cache of two pages spills the change: the file grows under the lock.
        HeldAtStart{"RollbackModeHolderGrewTheFile", "DELETE",
                    "PRAGMA cache_size=2; BEGIN EXCLUSIVE; UPDATE prefs SET value = 99; "
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                    "INSERT INTO prefs SELECT 'spill' || i, 'string', zeroblob(900) FROM n"},
        HeldAtStart{"WalModeExclusiveLocking", "WAL",
                    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 99"}),
    [](const testing::TestParamInfo<HeldAtStart>& info) { return std::string(info.param.name); });

// A lock that lasts past the close: the held changes wait beside the file for the next start.
TEST_F(LockedStore, ALockHeldFromStartToCloseKeepsTheChangesForTheNextStart) {
    {
        RawDb raw(file_);
        // Rollback mode is chosen because in WAL mode BEGIN EXCLUSIVE would still let the store
        // read and open normally.
        ASSERT_TRUE(raw.Exec("PRAGMA journal_mode=DELETE; CREATE TABLE prefs(name TEXT PRIMARY KEY, kind TEXT NOT NULL "
                             "CHECK (kind IN ('int','float','string')), value); "
                             "INSERT INTO prefs VALUES('unlocked', 'int', 27)"));
    }
    SqlitePrefsOptions shortClose = kQuick;
    shortClose.closeDeadline = std::chrono::milliseconds(150);
    auto holder = std::make_shared<RawDb>(file_);
    ASSERT_TRUE(holder->Exec("BEGIN EXCLUSIVE; SELECT count(*) FROM prefs"));
    {
        LogCapture log;
        {
            // The lock is there for the whole life of this store. It must still show the committed
            // 27, and at close its one change goes to the pending file.
            SqlitePreferenceStore store(file_, shortClose);
            EXPECT_EQ(store.GetInt("unlocked"), 27) << log.Stop();
            store.SetInt("unlocked", 28);
        }
        EXPECT_EQ(log.LinesWith("1 changed entries are pending in '" + file_.string() + ".pending'"), 1) << log.Stop();
    }
    ASSERT_TRUE(holder->Exec("COMMIT"));
    holder.reset();
    {
        SqlitePreferenceStore store(file_, kQuick);
        // The lock is gone by now, so the pending 28 must win over the 27 in the table, and after
        // this store closes it is in the table as well.
        EXPECT_EQ(store.GetInt("unlocked"), 28);
    }
    EXPECT_EQ(Stored(), (Rows{{"unlocked", "28"}}));
}

// A write-ahead log damaged in the middle: SQLite replays it up to the damage and drops the
// commits after it. That is said in one line, and the log as it was is copied aside.
TEST(SqliteStoreWal, ADamagedLogDroppingCommitsIsSaidInOneLine) {
    ScratchDir dir;
    const fs::path live = dir / "live.sqlite3";
    RawDb raw(live);
    // Turning automatic checkpoints off keeps the table and the inserts in the log, so damage to
    // the log can really cost commits.
    ASSERT_TRUE(raw.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE prefs(name TEXT PRIMARY "
                         "KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)"));
    // Each insert runs outside a transaction and is therefore a commit of its own, giving the log
    // several commits to lose.
    for (int i = 0; i < 4; ++i) {
        const std::string sql = "INSERT INTO prefs VALUES('entry" + std::to_string(i) + "', 'int', " + std::to_string(i) + ")";
        ASSERT_TRUE(raw.Exec(sql.c_str()));
    }
    // Copies of the file and its log while the connection still holds them open (closing would
    // fold the log into the file): one healthy, one with a byte of its second frame changed.
    auto copy = [&](const char* name, bool damage) {
        const fs::path file = dir / name;
        fs::copy_file(live, file);
        fs::copy_file(live.string() + "-wal", file.string() + "-wal");
        if (damage) {
            std::fstream wal(file.string() + "-wal", std::ios::in | std::ios::out | std::ios::binary);
            // A WAL file has a 32-byte header, then frames of a 24-byte header and one page. The
            // offset 32 + 4120 + 24 + 100 = 4276 is byte 100 of the second frame's page, assuming
            // 4096-byte pages.
            const long page = 4096, frame = 24 + page;
            wal.seekg(32 + frame + 24 + 100);
            char byte = 0;
            wal.read(&byte, 1);
            // XOR with a non-zero value is certain to change the byte, so the frame's checksum no
            // longer fits and SQLite stops replaying there.
            byte = static_cast<char>(byte ^ 0x5a);
            // Reading moved the file position on by one, so it is set back to overwrite the same
            // byte.
            wal.seekp(32 + frame + 24 + 100);
            wal.write(&byte, 1);
        }
        return file;
    };
    const fs::path healthy = copy("healthy.sqlite3", false), damaged = copy("damaged.sqlite3", true);
    {
        LogCapture log;
        // The healthy copy is the control: all four entries load and no damage is reported, so the
        // result below comes from the changed byte and not from the copying.
        SqlitePreferenceStore store(healthy);
        EXPECT_EQ(store.Entries().size(), 4u);
        EXPECT_EQ(log.LinesWith("write-ahead log is damaged"), 0) << log.Stop();
    }
    {
        LogCapture log;
        SqlitePreferenceStore store(damaged);
        EXPECT_LT(store.Entries().size(), 4u);
        EXPECT_EQ(log.LinesWith("write-ahead log is damaged, so its last"), 1) << log.Stop();
    }
    // Counted by hand because DamagedCopies only recognises names that begin with prefs.sqlite3.
    size_t copies = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        copies += e.path().filename().string().starts_with("damaged.sqlite3.damaged-") ? 1 : 0;
    EXPECT_EQ(copies, 1u) << "the log as it was, kept for a look";
}

// A disk with no room left at start (here: a file size limit of nothing, for a child process):
// the store cannot write, but what the file holds is read and shown, not hidden for the run; the
// run's changes are held and land once there is room again.
TEST(SqliteStoreFullDisk, AStoreThatCannotGrowAtStartIsReadAndSavedOnceThereIsRoom) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("unlocked", 27);
        store.SetString("name", "night");
    }
    // The size limit applies to a whole process, so it is set in a child and the parent's own
    // files are untouched.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Keeps the old soft limit so the same process can later restore it and play the moment
        // when room appears.
        const rlim_t room = limit.rlim_cur;
        limit.rlim_cur = 0;  // the hard limit stays, so any user can give the room back
        setrlimit(RLIMIT_FSIZE, &limit);
        Log::SetEnabled(false);
        // Each failed check sets a bit of its own, from 1 to 32. Together they reach at most 63,
        // which fits the eight bits of an exit status, so the parent can name each failure.
        int result = 0;
        {
            SqlitePreferenceStore store(file, {.retryEvery = std::chrono::milliseconds(20)});
            if (store.GetInt("unlocked") != 27) result |= 1;
            if (store.GetString("name") != "night") result |= 2;
            if (store.IsPersistent()) result |= 4;
            store.SetInt("unlocked", 28);  // held; the disk takes nothing yet
            store.EndFrame();
            if (store.GetInt("unlocked") != 28) result |= 8;
            limit.rlim_cur = room;
            setrlimit(RLIMIT_FSIZE, &limit);
            for (int i = 0; i < 500 && !store.IsPersistent(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                store.EndFrame();
            }
            if (!store.IsPersistent()) result |= 16;
            store.Flush();
            // Read through another connection while the store is still open, which proves that the
            // change landed during the run and not at close.
            if (RawDb(file).Rows("SELECT value FROM prefs WHERE name = 'unlocked'") != Rows{{"28"}}) result |= 32;
        }
        // The store's block has ended by now, so it has closed properly; _exit only skips the test
        // program's inherited cleanup.
        _exit(result);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the stored int is read";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the stored text is read";
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "nothing is written to a full disk";
    EXPECT_EQ(WEXITSTATUS(status) & 8, 0) << "the run's changes hold for the run";
    EXPECT_EQ(WEXITSTATUS(status) & 16, 0) << "the file is opened for writing once there is room";
    EXPECT_EQ(WEXITSTATUS(status) & 32, 0) << "the held change lands during the run";
    // Opened in the parent, which has no limit: the new value is there, and the text that was not
    // touched survived the failed writes.
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("unlocked"), 28);
    EXPECT_EQ(store.GetString("name"), "night");
}

// ---------------------------------------------------------------------------------------------
// The changes a run kept beside the file: every byte and value comes back, and a damaged file is
// one error naming it, never a crash, with the file left for a look.

TEST(PendingWritesFile, KeepsEveryByteAndValue) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3.pending";
    PrefBatch batch;
    batch.deleteAll = true;
    // Neither string is valid UTF-8, so plain JSON text could not carry them. The lengths are
    // given explicitly, 4 + 2 and 1 + 2 + 3 bytes. The literal is split before "ext" because its e
    // would otherwise be read as another hex digit of the escape.
    batch.Add(std::string("name\xff\x80", 6), PrefValue::String(std::string("t\xc3\x28" "ext", 6)));
    batch.Add("plain", PrefValue::String("caf\xc3\xa9"));
    // NaN and the infinities have no number form in JSON, so these two check that the file format
    // has another way to carry them.
    batch.Add("nan", PrefValue::Float(NAN));
    batch.Add("inf", PrefValue::Float(-INFINITY));
    batch.Add("max", PrefValue::Float(FLT_MAX));
    batch.Add("low", PrefValue::Int(INT_MIN));
    std::string why;
    ASSERT_TRUE(WritePendingWrites(file, batch, &why)) << why;
    std::optional<PrefBatch> back = ReadPendingWrites(file, &why);
    ASSERT_TRUE(back) << why;
    PrefMap values;
    // Applying the batch to an empty map turns the list of writes into values that can be looked
    // up by name.
    ApplyBatch(*back, values);
    EXPECT_TRUE(back->deleteAll);
    EXPECT_EQ(values.at(std::string("name\xff\x80", 6)).s, std::string("t\xc3\x28" "ext", 6));
    EXPECT_EQ(values.at("plain").s, "caf\xc3\xa9");
    EXPECT_TRUE(std::isnan(values.at("nan").f));
    EXPECT_EQ(values.at("inf").f, -INFINITY);
    EXPECT_EQ(values.at("max").f, FLT_MAX);
    EXPECT_EQ(values.at("low").i, INT_MIN);
}

TEST(PendingWritesFile, ADamagedFileIsOneErrorAndStaysAsItIs) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Each text breaks one rule. 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32
    // bits; -2147483649 is one below the smallest int. The hex text "4" has an odd number of
    // digits and "zz" has none that are valid. Changes are numbered from 1, so the bad second
    // entry is change 2.
    const Case cases[] = {
        {R"({"deleteAll": 1, "writes": []})", "deleteAll is not true or false"},
        {R"({"writes": [["a", "int", 4294967297]]})", "change 1 holds no 32-bit integer"},
        {R"({"writes": [["a", "int", -2147483649]]})", "change 1 holds no 32-bit integer"},
        {R"({"writes": [["a", "int", 1], ["b", "float", 1e300]]})", "change 2 holds no 32-bit float"},
        {R"({"writes": [["a", "float", "abc"]]})", "change 1 holds no 32-bit float"},
        {R"({"writes": [["a", "string", {"hex": "4"}]]})", "change 1 holds no text"},
        {R"({"writes": [["a", "string", {"hex": "zz"}]]})", "change 1 holds no text"},
        {R"({"writes": [[{"hex": 1}, "int", 1]]})", "change 1 is not [name, kind, value]"},
        {R"({"writes": [["a", "date", 1]]})", "change 1 holds no value of a known kind"},
        {R"({"writes": {}})", "it is not a list of changes"},
        {"\xff not json", "it is not a list of changes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchDir dir;
        const fs::path store = dir / "prefs.sqlite3", pending = store.string() + ".pending";
        {
            // Creates a healthy database first, so that the only fault at the second start is the
            // pending file.
            SqlitePreferenceStore first(store);
            first.SetInt("kept", 7);
        }
        WriteFile(pending, c.text);
        LogCapture log;
        {
            SqlitePreferenceStore again(store);
            EXPECT_EQ(again.GetInt("kept"), 7);
            // No part of a bad file may be applied. In the case where change 2 is wrong, change 1
            // for "a" is valid and must still be left out.
            EXPECT_FALSE(again.HasKey("a"));
        }
        EXPECT_EQ(log.LinesWith("'" + pending.string() + "' cannot be used (" + c.why + ")"), 1) << log.Stop();
        // The check comes after the store has closed, so neither opening nor closing may rewrite
        // or delete the file.
        EXPECT_EQ(ReadFile(pending), c.text) << "left for a look";
    }
}

// ---------------------------------------------------------------------------------------------
// Killed at any moment, the file holds every frame whole or not at all.

TEST(SqliteStoreCrash, EveryFrameIsWholeOrAbsentAfterSigkill) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    constexpr int kEntries = 40;
    constexpr int kKills = 200;
    // A new seed each time varies when the kills fall; the trace prints it with a failure so the
    // same delays can be tried again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(500, 6000);

    for (int kill = 0; kill < kKills; ++kill) {
        // Each round has its own range of frame numbers, from 1,000,000 up to 200,000,000 in the
        // last, which still fits an int. A value of at least firstFrame therefore comes from this
        // round and not from an earlier one.
        const int firstFrame = (kill + 1) * 1'000'000;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Child: write frames as fast as it can until it is killed. It says when its first
            // frame is on disk, so every kill lands while frames are being written.
            close(ready[0]);
            SqlitePreferenceStore store(file);
            for (int frame = firstFrame;; ++frame) {
                // The forty entries and the tag all carry the same frame number, so a frame
                // written only in part would show as a mismatch.
                for (int e = 0; e < kEntries; ++e) store.SetInt("e" + std::to_string(e), frame);
                store.SetString("tag", "frame " + std::to_string(frame));
                store.EndFrame();
                if (frame == firstFrame) {
                    // The byte is sent only after the first frame has been flushed, so the parent
                    // may insist on finding at least that frame.
                    store.Flush();
                    if (write(ready[1], "r", 1) != 1) _exit(1);
                }
            }
        }
        // With the parent's write end closed, read returns 0 if the child dies early, instead of
        // blocking forever.
        close(ready[1]);
        char signal = 0;
        const bool started = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        // The :: is needed because the loop variable kill hides the function. A failed start is
        // asserted only after the kill and the wait, so no child is left running.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "child ended before its first frame, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;

        LogCapture log;
        // Opening after the kill must recover on its own: it may log nothing, as a leftover log
        // from a killed process is not damage.
        SqlitePreferenceStore store(file);
        EXPECT_EQ(log.Stop(), "") << "after kill " << kill;
        // The forty numbered entries plus the tag.
        ASSERT_EQ(store.Entries().size(), static_cast<size_t>(kEntries + 1)) << "after kill " << kill;
        // Which frame survived depends on timing, so e0 sets the expected number and the other
        // entries and the tag must agree with it.
        const int frame = store.GetInt("e0", -1);
        ASSERT_GE(frame, firstFrame) << "the committed first frame was lost, kill " << kill;
        for (int e = 0; e < kEntries; ++e)
            ASSERT_EQ(store.GetInt("e" + std::to_string(e), -1), frame) << "entry " << e << " after kill " << kill;
        ASSERT_EQ(store.GetString("tag"), "frame " + std::to_string(frame)) << "after kill " << kill;
        ASSERT_EQ(RawDb(file).Rows("PRAGMA integrity_check"), Rows{{"ok"}}) << "after kill " << kill;
    }
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
}

// ---------------------------------------------------------------------------------------------

TEST(PrefsAccessor, FallsBackToMemoryUntilAStoreIsInstalled) {
    // Kept as a reference so that its address can be compared after another store has been
    // installed and taken out again.
    PreferenceStore& fallback = Prefs();
    fallback.SetInt("early", 1);
    EXPECT_EQ(Prefs().GetInt("early"), 1);

    MemoryPreferenceStore installed;
    SetPrefs(&installed);
    EXPECT_EQ(&Prefs(), &installed);
    EXPECT_FALSE(Prefs().HasKey("early"));
    // SetPrefs is given the address of a local here, so the store has to be uninstalled before it
    // goes out of scope.
    SetPrefs(nullptr);
    EXPECT_EQ(&Prefs(), &fallback);
    // The fallback is shared by the whole process, so the entry is removed before other tests see
    // it.
    fallback.DeleteAll();
}

TEST(DefaultPrefsPath, FollowsXdgDataHomeAndElseHome) {
    ScratchDir dir;
    // Copies the value, because the pointer from getenv may no longer hold it once setenv has
    // changed that variable. A variable that was not set is kept apart from an empty one.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = keep("XDG_DATA_HOME"), home = keep("HOME");

    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    EXPECT_EQ(DefaultPrefsPath(), dir / "data" / "nightward" / "prefs.sqlite3");
    // Asking for the path also creates the folders leading to it; only the file itself is left for
    // the store to make.
    EXPECT_TRUE(fs::is_directory(dir / "data" / "nightward"));

    setenv("HOME", (dir / "home").c_str(), 1);
    // An empty or relative XDG_DATA_HOME counts as not set, so the path falls back to HOME.
    for (const char* unusable : {"", "relative/dir"}) {
        setenv("XDG_DATA_HOME", unusable, 1);
        EXPECT_EQ(DefaultPrefsPath(), dir / "home" / ".local" / "share" / "nightward" / "prefs.sqlite3") << unusable;
    }
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "nightward"));

    // The environment belongs to the whole process, so both variables are put back, or removed if
    // they were not set. The checks above use EXPECT, which does not leave the test early, so
    // these lines run even after a failed check.
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace nw
