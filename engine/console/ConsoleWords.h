#pragma once
// The words of one console line, and the error a command throws for a bad line. Commands in any
// file read their arguments through this (see ConsoleCommands.h).
#include <string>
#include <string_view>

namespace nw {

// Thrown by commands for a bad line; the console prints it with the file and line, and the run
// ends with `status` (kConsoleBadInput unless said otherwise). Never leaves the console.
struct ConsoleError {
    int status;
    std::string message;
};
[[noreturn]] void ConsoleBad(std::string message);

// Splits a command line: words are separated by spaces; a word in double quotes is a JSON
// string, so paths and names may hold spaces ("/Canvas/Play Button").
class ConsoleWords {
public:
    explicit ConsoleWords(std::string_view text);

    bool Done() const { return rest_.empty(); }
    // The next word; `what` names it in the message when the line has none.
    std::string Next(std::string_view what);
    // Everything left on the line, as written.
    std::string Rest(std::string_view what);
    std::string RestOrEmpty();
    // A name that may hold spaces: one quoted word, or the rest of the line as it stands.
    std::string Name(std::string_view what);
    // Whether the next word is exactly `word` (unquoted); takes it if so.
    bool Take(std::string_view word);
    // Nothing may follow.
    void End();

private:
    std::string_view rest_;
};

bool IsConsoleSpace(char c);
std::string_view TrimConsoleText(std::string_view s);

}  // namespace nw
