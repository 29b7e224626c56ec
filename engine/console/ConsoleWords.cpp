/*
 * Takes arguments off the front of one console line and throws the error for a bad one. What is
 * left is kept as a trimmed view, so a word starts at its first character and an empty view means
 * the line is used up. The view points into the caller's text, which must outlive the reader.
 */
#include "engine/console/ConsoleWords.h"

#include "engine/console/Console.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace nw {

void ConsoleBad(std::string message) { throw ConsoleError{kConsoleBadInput, std::move(message)}; }

bool IsConsoleSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimConsoleText(std::string_view s) {
    while (!s.empty() && IsConsoleSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsConsoleSpace(s.back())) s.remove_suffix(1);
    return s;
}

ConsoleWords::ConsoleWords(std::string_view text) : rest_(TrimConsoleText(text)) {}

std::string ConsoleWords::Next(std::string_view what) {
    if (rest_.empty()) ConsoleBad(fmt::format("missing {}", what));
    std::string word;
    if (rest_[0] == '"') {
        size_t end = 1;
        while (end < rest_.size() && rest_[end] != '"') end += rest_[end] == '\\' ? 2 : 1;
        // An escape steps two characters, so `end` may land one past the size.
        if (end >= rest_.size()) ConsoleBad(fmt::format("unterminated quotes in {}", what));
        try {
            word = nlohmann::json::parse(rest_.substr(0, end + 1)).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            ConsoleBad(fmt::format("bad quoted {}: {}", what, rest_.substr(0, end + 1)));
        }
        // No space is needed after the closing quote: "a"b gives a, then b.
        rest_ = TrimConsoleText(rest_.substr(end + 1));
        return word;
    }
    size_t end = 0;
    while (end < rest_.size() && !IsConsoleSpace(rest_[end])) ++end;
    word = std::string(rest_.substr(0, end));
    rest_ = TrimConsoleText(rest_.substr(end));
    return word;
}

std::string ConsoleWords::Rest(std::string_view what) {
    if (rest_.empty()) ConsoleBad(fmt::format("missing {}", what));
    return std::string(std::exchange(rest_, {}));
}

std::string ConsoleWords::RestOrEmpty() { return std::string(std::exchange(rest_, {})); }

std::string ConsoleWords::Name(std::string_view what) {
    if (rest_.empty() || rest_[0] != '"') return Rest(what);
    std::string name = Next(what);
    // A quoted name must be the last thing on the line; an unquoted one takes all of it.
    End();
    return name;
}

bool ConsoleWords::Take(std::string_view word) {
    if (rest_.substr(0, word.size()) != word) return false;
    // `on` must not match the start of `only`. A refusal leaves the line untouched.
    if (rest_.size() > word.size() && !IsConsoleSpace(rest_[word.size()])) return false;
    rest_ = TrimConsoleText(rest_.substr(word.size()));
    return true;
}

void ConsoleWords::End() {
    if (!rest_.empty()) ConsoleBad(fmt::format("unexpected \"{}\" at the end of the line", rest_));
}

}  // namespace nw
