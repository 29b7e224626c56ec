#pragma once
// The default preference store: one SQLite file in WAL mode,
//   prefs(name TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)
// All rows are loaded at open and reads are served from memory. Each frame's writes are
// committed as one transaction by a thread of the store's own, so the main thread never
// waits for the disk.
#include "nw/PreferenceStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace nw {

struct SqlitePrefsOptions {
    // How long one commit waits for another process that holds the file (a backup, the sqlite3
    // shell) before it counts as failed.
    std::chrono::milliseconds busyTimeout{2000};
    // A failed commit is tried again after this long, even when nothing new is written.
    std::chrono::milliseconds retryEvery{1000};
    // When the store closes, a file held by another process is waited for this long in all.
    std::chrono::milliseconds closeDeadline{10000};
};

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens or creates the file and loads every entry.
    // - A damaged file is moved aside (name + ".damaged-YYYYMMDD-HHMMSS") with one error on the
    //   log, and the store starts empty.
    // - A healthy file that cannot be written (read-only, in a read-only folder) is loaded and
    //   used read-only, with one error: changes last for this run only.
    // - A file held by another process past the busy timeout, or one a full disk keeps from being
    //   written, is read (from a private copy when it is locked in the middle of a change), with
    //   one error. The run's changes are held: opening for writing is retried in the background
    //   and they land once it opens; what has not landed by the close is kept beside the file
    //   for the next start.
    // - A file that cannot be read is left as it is, with one error; the store starts empty and
    //   writes nothing this run.
    explicit SqlitePreferenceStore(std::filesystem::path file, SqlitePrefsOptions options = {});
    // Commits what is pending and waits for it (up to the close deadline if the file is held).
    ~SqlitePreferenceStore() override;

    const std::filesystem::path& File() const { return file_; }
    // False while no file is open for writing: nothing reaches the disk until it is.
    bool IsPersistent() const { return writer_ != nullptr; }

protected:
    void Commit(PrefBatch& batch) override;
    void WaitDurable() override;

private:
    class Writer;
    class Reopener;
    struct Opened;
    // The writer thread does not log (the log belongs to the main thread); it leaves its
    // messages here and they are written at the next EndFrame or Flush.
    void LogWriterReports();
    // Changes an earlier run could not save, applied to the loaded values; handed to the writer
    // once it runs.
    std::optional<PrefBatch> TakePendingWrites(PrefMap& values);
    void LandPendingWrites(PrefBatch& pending);
    void SayDroppedWalCommits();
    // What did not land by the close, kept beside the file for the next start.
    void KeepUnsaved(const PrefBatch& unsaved);
    // The file opened for writing after all: the held changes go to a writer of their own.
    void StartWriting(Opened opened);

    std::filesystem::path file_;
    SqlitePrefsOptions options_;
    std::unique_ptr<Writer> writer_;
    // Not writable at open for a while only (locked, a full disk): the run's changes, with those
    // an earlier run kept, are collected until the file opens for writing, or kept at close.
    bool keepUnsaved_ = false;
    PrefBatch unsaved_;
    size_t compactAbove_ = 4096;
    // How many of them an earlier run kept: that file goes once they landed.
    std::optional<size_t> earlierRunKept_;
    std::unique_ptr<Reopener> reopener_;
};

// $XDG_DATA_HOME/nightward/prefs.sqlite3, else ~/.local/share/nightward/prefs.sqlite3.
// Creates the folder.
std::filesystem::path DefaultPrefsPath();

}  // namespace nw
