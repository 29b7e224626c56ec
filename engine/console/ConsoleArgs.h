#pragma once
// Reading the arguments of console commands: each throws ConsoleError with a message naming the
// argument when the text does not fit.
#include "engine/console/ConsoleWords.h"
#include "nw/Vector.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace nw::console_args {

// A whole number of 0 or more.
long long Count(std::string_view text, std::string_view what);
// A whole number from `min` to `max`.
long long Whole(std::string_view text, std::string_view what, long long min, long long max);
// A finite number.
double Real(std::string_view text, std::string_view what);
// A finite number within a float's range.
float Float(std::string_view text, std::string_view what);
// Three floats X Y Z.
Vector3 Point(ConsoleWords& w);
bool Bool(std::string_view text);

}  // namespace nw::console_args

namespace nw {

// "a, b, c" with repeats dropped (overloads share a name); "none" for an empty list.
template <typename List, typename Name>
std::string JoinConsoleNames(const List& list, Name name) {
    std::vector<std::string> seen;
    std::string s;
    for (const auto& item : list) {
        std::string n = name(item);
        if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
        seen.push_back(n);
        s += (s.empty() ? "" : ", ") + n;
    }
    return s.empty() ? "none" : s;
}

}  // namespace nw
