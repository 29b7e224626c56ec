#pragma once
// How the console reads values from a line and prints them back: JSON with a nesting limit,
// numbers that came from float fields shown as the float they are, text that is not UTF-8 shown
// with its bytes escaped, and comparison within a tolerance.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace nw {

// Deeper values than this are refused as they are read: printing and comparing walk them
// recursively, and no field of the game nests anywhere near this deep.
constexpr int kConsoleMaxNesting = 64;
// Numbers in expectations match within this unless the line says `within T`.
constexpr double kConsoleTolerance = 1e-4;

// Parses a JSON VALUE of a line (`what` names it in messages); throws ConsoleError when it is not
// JSON or nests deeper than kConsoleMaxNesting.
nlohmann::json ParseConsoleValue(std::string_view text, std::string_view what);
// Reads "VALUE" or "VALUE within T" (T a number of 0 or more).
struct ConsoleExpected {
    nlohmann::json value;
    double tolerance = kConsoleTolerance;
    bool tolerant = false;  // `within` was given: whole numbers too are compared within it
};
ConsoleExpected ParseConsoleExpected(std::string_view text, std::string_view what);

// Prints a value in JSON form; never throws (bad UTF-8 is escaped, deep values are cut off).
std::string ShowConsoleValue(const nlohmann::json& value);
// A string in double quotes, JSON-escaped; bytes that are not UTF-8 appear as \xNN.
std::string QuoteConsoleText(std::string_view text);

// Equal, with numbers (also inside arrays and objects) within `tolerance`; whole numbers match
// exactly unless `tolerant`.
bool ConsoleValuesMatch(const nlohmann::json& found, const nlohmann::json& wanted, double tolerance = kConsoleTolerance,
                        bool tolerant = false);

}  // namespace nw
