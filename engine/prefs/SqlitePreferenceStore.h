#pragma once
// The default preference store: one SQLite file in WAL mode,
//   prefs(name TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)
// All rows are loaded at open and reads are served from memory. Each frame's writes are
// committed as one transaction by a thread of the store's own, so the main thread never
// waits for the disk.
#include "platform/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace nw {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens or creates the file and loads every entry. A damaged or unreadable file is moved
    // aside (name + ".damaged-YYYYMMDD-HHMMSS") with one error on the log, and the store
    // starts empty. If no file can be used at all the store keeps its values for this run only.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    // Commits what is pending and waits for it.
    ~SqlitePreferenceStore() override;

    const std::filesystem::path& File() const { return file_; }
    // False when no file could be opened: nothing is written to disk this run.
    bool IsPersistent() const { return writer_ != nullptr; }

protected:
    void Commit(PrefBatch batch) override;
    void WaitDurable() override;

private:
    class Writer;
    // The writer thread does not log (the log belongs to the main thread); it leaves its
    // messages here and they are written at the next EndFrame or Flush.
    void LogWriterReports();

    std::filesystem::path file_;
    std::unique_ptr<Writer> writer_;
};

// $XDG_DATA_HOME/nightward/prefs.sqlite3, else ~/.local/share/nightward/prefs.sqlite3.
// Creates the folder.
std::filesystem::path DefaultPrefsPath();

}  // namespace nw
