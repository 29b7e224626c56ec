/*
 * Writes bytes through C stdio and keeps the first error as text. Open starts afresh, Write pushes
 * the bytes out to the system, and Close reports on the whole sequence. Once a step has failed,
 * further writes are refused until the next Open. The two free functions run the sequence in one
 * call.
 */
#include "engine/core/CheckedFile.h"

#include <cerrno>
#include <cstring>

namespace nw {

CheckedFile::~CheckedFile() {
    if (file_) std::fclose(file_);
}

void CheckedFile::Fail(const char* what, int err) {
    if (!error_.empty()) return;  // the first failure is the one that explains the rest
    // A stdio call can fail without setting errno. The callers zero it beforehand, so a 0 here
    // becomes EIO and not a message of success.
    error_ = std::string("cannot ") + what + " " + path_.string() + ": " + std::strerror(err ? err : EIO);
}

bool CheckedFile::Open(const std::filesystem::path& file, Mode mode) {
    if (file_) std::fclose(file_);
    path_ = file;
    mode_ = mode;
    error_.clear();
    errno = 0;
    file_ = std::fopen(file.c_str(), mode == Mode::Append ? "ab" : "wb");
    if (!file_) Fail(mode == Mode::Append ? "append to" : "write", errno);
    return file_ != nullptr;
}

bool CheckedFile::Write(std::string_view bytes) {
    if (!file_ || Failed()) return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
        Fail(mode_ == Mode::Append ? "append to" : "write", errno);
    return !Failed();
}

bool CheckedFile::Close() {
    if (!file_) return !Failed();
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) Fail("write", errno);
    errno = 0;
    if (std::fclose(file_) != 0) Fail("close", errno);
    // fclose ends the stream even when it fails, so the pointer is dropped either way; a second
    // Close then only repeats the result.
    file_ = nullptr;
    return !Failed();
}

namespace {
bool WriteWhole(const std::filesystem::path& file, std::string_view bytes, CheckedFile::Mode mode, std::string* error) {
    CheckedFile out;
    const bool ok = out.Open(file, mode) && out.Write(bytes) && out.Close();
    if (ok) return true;
    // Closes a file that a failed Write left open; the first error is kept.
    out.Close();
    if (error) *error = out.error();
    // A replaced picture that did not land whole is only a trap for whoever opens it next.
    std::error_code ec;
    if (mode == CheckedFile::Mode::Replace && std::filesystem::is_regular_file(file, ec))
        std::filesystem::remove(file, ec);
    return false;
}
}  // namespace

bool WriteFileChecked(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    return WriteWhole(file, bytes, CheckedFile::Mode::Replace, error);
}

bool AppendFileChecked(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    return WriteWhole(file, bytes, CheckedFile::Mode::Append, error);
}

}  // namespace nw
