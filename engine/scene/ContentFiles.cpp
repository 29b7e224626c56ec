#include "engine/scene/ContentFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace nw {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Line and column (from 1) of a byte offset, for messages.
std::string Where(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// The parser itself keeps its own stack, but everything that walks the document afterwards
// (the loader's sweeps, the codecs, the destructor of a value) recurses, so depth is refused
// before parsing. Brackets inside strings do not count.
bool CheckNesting(std::string_view text, std::string* error) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxContentNesting)
                return Fail(error, fmt::format("nested deeper than {} arrays and objects at {}", kMaxContentNesting,
                                               Where(text, i)));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The literal a number overflow names, e.g. "1e400" in "... number overflow parsing '1e400'".
std::string OverflowLiteral(const std::string& what) {
    size_t open = what.find('\'');
    size_t close = what.rfind('\'');
    return open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : std::string();
}

}  // namespace

bool ParseContentJson(std::string_view text, nlohmann::json& out, std::string* error) {
    if (!CheckNesting(text, error)) return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& ex) {
        return Fail(error, fmt::format("malformed JSON: {}", ex.what()));
    } catch (const nlohmann::json::out_of_range& ex) {
        // The only range error of parsing: a number no double holds.
        std::string literal = OverflowLiteral(ex.what());
        size_t at = literal.empty() ? std::string_view::npos : text.find(literal);
        return Fail(error, fmt::format("a number beyond the range of a double: {}{}", literal,
                                       at == std::string_view::npos ? "" : " at " + Where(text, at)));
    } catch (const nlohmann::json::exception& ex) {
        return Fail(error, fmt::format("unreadable JSON: {}", ex.what()));
    }
    return true;
}

bool ResolveContentPath(const fs::path& root, const std::string& file, fs::path& out, std::string* error) {
    const fs::path rel = fs::path(file).lexically_normal();
    if (file.empty() || rel.is_absolute() || rel.has_root_name() || rel.empty() || *rel.begin() == "..")
        return Fail(error, "content paths are relative to the content folder and stay inside it");
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root, ec);
    if (ec) return Fail(error, fmt::format("cannot read the content folder {}: {}", root.string(), ec.message()));
    // Symbolic links resolved: the file must still lie under the content folder.
    const fs::path target = fs::weakly_canonical(base / rel, ec);
    if (ec) return Fail(error, fmt::format("cannot resolve the path: {}", ec.message()));
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (b != base.end()) return Fail(error, "the path leads out of the content folder (through a symbolic link)");
    out = target;
    return true;
}

bool ReadContentJson(const fs::path& root, const std::string& file, nlohmann::json& out, std::string* error) {
    fs::path path;
    if (!ResolveContentPath(root, file, path, error)) return false;
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return Fail(error, "not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return Fail(error, "cannot read the file");
    return ParseContentJson(buffer.str(), out, error);
}

}  // namespace nw
