/*
 * Takes a snapshot of a database file together with its journal or log. Make creates a temporary
 * folder, copies the parts there and accepts the result only when sizes and change times match
 * before and after; it gives up after five rounds. The folder belongs to the object, so the copy
 * must not be used once the object is gone.
 */
#include "engine/prefs/StoreCopy.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>

namespace fs = std::filesystem;

namespace nw {

namespace {

constexpr std::array<const char*, 3> kParts = {"-journal", "-wal", ""};  // the file itself last

// Size and change time of each part (zeros when missing): equal before and after a copy, nothing
// wrote to them while it was made.
struct Stamp {
    std::array<long long, kParts.size() * 3> fields{};
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const fs::path& file) {
    Stamp s;
    for (size_t i = 0; i < kParts.size(); ++i) {
        struct stat st {};
        if (::stat((file.string() + kParts[i]).c_str(), &st) != 0) continue;
        s.fields[i * 3] = st.st_size;
        s.fields[i * 3 + 1] = st.st_mtim.tv_sec;
        s.fields[i * 3 + 2] = st.st_mtim.tv_nsec;
    }
    return s;
}

}  // namespace

StoreCopy::~StoreCopy() {
    // dir_ is set once mkdtemp has succeeded, so an empty path means there is no folder to delete.
    if (dir_.empty()) return;
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

bool StoreCopy::Make(const fs::path& file, std::string* why) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "nightward-prefs-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        *why = "no temporary folder for a copy";
        return false;
    }
    dir_ = pattern;
    file_ = dir_ / file.filename();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Stamp before = StampOf(file);
        bool copied = true;
        for (const char* part : kParts) {
            const fs::path from = file.string() + part, to = file_.string() + part;
            // The last round's copy has to go first: copy_file refuses an existing target, and a
            // journal that has since vanished must not stay beside a newer database.
            fs::remove(to, ec);
            if (!fs::exists(from, ec)) continue;
            if (!fs::copy_file(from, to, ec)) {
                *why = "cannot copy " + from.string() + ": " + ec.message();
                copied = false;
                break;
            }
        }
        if (!copied) return false;
        if (StampOf(file) == before) return true;
    }
    *why = "it kept changing while it was copied";
    return false;
}

}  // namespace nw
