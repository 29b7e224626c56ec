#pragma once
// Reading content files safely: the text of any content file (scenes, templates, assets, the scene
// list, the ad settings) is parsed here, and every content path is resolved here, so bad data gives
// one message instead of an exception, a stack overflow or a file from outside the content folder.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace nw {

// Deeper than any real scene; far below what the loader's recursion can take.
inline constexpr int kMaxContentNesting = 200;

// Parses JSON text. False with a message (no exception) for malformed JSON, a number beyond a
// double's range or nesting deeper than kMaxContentNesting.
bool ParseContentJson(std::string_view text, nlohmann::json& out, std::string* error);

// Resolves a content path (relative, generic form) to a file inside `root`, following symbolic
// links only as far as they stay inside the content folder. False with a message otherwise.
bool ResolveContentPath(const std::filesystem::path& root, const std::string& file, std::filesystem::path& out,
                        std::string* error);

// ResolveContentPath, then reads and parses the file.
bool ReadContentJson(const std::filesystem::path& root, const std::string& file, nlohmann::json& out,
                     std::string* error);

}  // namespace nw
