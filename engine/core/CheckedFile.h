#pragma once
// Files the run writes for its user (pictures, reports, logs) with every step checked: write,
// flush, close. A full disk or device shows up as a failure with its reason, never as a file
// that was "written" and holds nothing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace nw {

class CheckedFile {
public:
    enum class Mode { Replace, Append };

    CheckedFile() = default;
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool Open(const std::filesystem::path& file, Mode mode);
    // Writes and flushes, so a failure is seen now and not at some later close.
    bool Write(std::string_view bytes);
    // False when any step since Open failed (error() says which and why).
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    bool Failed() const { return !error_.empty(); }
    // "cannot write /dev/full: No space left on device"; empty while nothing failed.
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void Fail(const char* what, int err);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    Mode mode_ = Mode::Replace;
    std::string error_;
};

// The whole file at once: replaced, or appended to. A picture or report that did not land whole
// is an error, and a replaced regular file is not left behind half written.
bool WriteFileChecked(const std::filesystem::path& file, std::string_view bytes, std::string* error);
bool AppendFileChecked(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace nw
