#pragma once
// A store another program holds locked in the middle of a change cannot be read in place: SQLite
// needs the lock to roll the change back from the journal, or to replay the write-ahead log. A
// private copy of the file with its journal or log can be: opened there, it shows the last
// committed state, and the original is never touched.
#include <filesystem>
#include <string>

namespace nw {

class StoreCopy {
public:
    StoreCopy() = default;
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;
    // Removes the copy.
    ~StoreCopy();

    // Copies the file and its "-journal" and "-wal" siblings (not the shared memory, which belongs
    // to the live file) into a fresh temporary folder. The copy is made again while any of them
    // changes under it; false with why when no steady copy could be made.
    bool Make(const std::filesystem::path& file, std::string* why);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path dir_, file_;
};

}  // namespace nw
