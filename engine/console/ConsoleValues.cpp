/*
 * Reads JSON values from console text, prints them back and compares them. Nesting is measured on
 * the raw text first, so a value that is too deep is refused before it is parsed. Printing and
 * comparing walk the value recursively and carry a depth count of their own, which also bounds
 * values that did not come through the parser here.
 */
#include "engine/console/ConsoleValues.h"

#include "engine/console/ConsoleWords.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace nw {

namespace {

using Json = nlohmann::json;

// The deepest bracket nesting of JSON text, strings skipped; stops counting past the limit.
int NestingOf(std::string_view text) {
    int depth = 0, deepest = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Steps over the escaped character, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[' || c == '{') {
            // "[[1], 2]" reaches 2. Whether the brackets pair up is left to the JSON parser.
            deepest = std::max(deepest, ++depth);
            if (deepest > kConsoleMaxNesting) return deepest;
        } else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 fits no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;  // overlong
    if (n == 3) {
        unsigned char d = byte(i + 1);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return 0;  // overlong, surrogate
    }
    if (n == 4) {
        unsigned char d = byte(i + 1);
        // Below 0x90 after 0xF0 the sequence is overlong; from 0x90 after 0xF4 it lies beyond
        // U+10FFFF.
        if ((c == 0xF0 && d < 0x90) || c > 0xF4 || (c == 0xF4 && d >= 0x90)) return 0;
    }
    return n;
}

std::string ShowAt(const Json& j, int depth) {
    // Scalars inside 64 nested arrays sit at depth 64, so a value the parser accepted is still
    // shown whole.
    if (depth > kConsoleMaxNesting) return "...";
    switch (j.type()) {
        case Json::value_t::number_float: {
            double d = j.get<double>();
            // A number that survives the trip to float and back is shown with the digits a float
            // needs: 0.1f arrives as 0.10000000149011612 and prints as 0.1.
            float f = static_cast<float>(d);
            return static_cast<double>(f) == d ? fmt::format("{}", f) : fmt::format("{}", d);
        }
        // Strings do not go through dump(), which by default throws on bytes that are not UTF-8.
        case Json::value_t::string: return QuoteConsoleText(j.get_ref<const std::string&>());
        case Json::value_t::array: {
            std::string s = "[";
            for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + ShowAt(j[i], depth + 1);
            return s + "]";
        }
        case Json::value_t::object: {
            std::string s = "{";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                s += (first ? "" : ", ") + QuoteConsoleText(it.key()) + ": " + ShowAt(it.value(), depth + 1);
                first = false;
            }
            return s + "}";
        }
        default: return j.dump();
    }
}

bool MatchAt(const Json& a, const Json& b, double tolerance, bool tolerant, int depth) {
    // Values past the limit count as different.
    if (depth > kConsoleMaxNesting) return false;
    if (a.is_number() && b.is_number()) {
        // Without `within`, 4 does not match 5; with `5 within 1` it does, since the difference of
        // 1 is not above the tolerance.
        if (!tolerant && a.is_number_integer() && b.is_number_integer()) return a == b;
        return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!MatchAt(a[i], b[i], tolerance, tolerant, depth + 1)) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // The sizes are equal, so finding each key of `a` in `b` is enough to know that `b` has no
        // extra one.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !MatchAt(it.value(), *other, tolerance, tolerant, depth + 1)) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

Json ParseConsoleValue(std::string_view text, std::string_view what) {
    text = TrimConsoleText(text);
    if (text.empty()) ConsoleBad(fmt::format("missing {}", what));
    if (NestingOf(text) > kConsoleMaxNesting)
        ConsoleBad(fmt::format("{} nests deeper than {} arrays or objects", what, kConsoleMaxNesting));
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        ConsoleBad(fmt::format("{} must be JSON (strings in double quotes, vectors as [x, y, z], null for none), found {}",
                               what, text.size() > 200 ? std::string(text.substr(0, 200)) + "..." : std::string(text)));
    }
}

ConsoleExpected ParseConsoleExpected(std::string_view text, std::string_view what) {
    text = TrimConsoleText(text);
    // "VALUE within T": only when what stands before "within" is JSON on its own, so a string
    // holding the word is still read whole.
    size_t at = text.rfind(" within ");
    if (at != std::string_view::npos) {
        std::string_view head = TrimConsoleText(text.substr(0, at));
        std::string_view tail = TrimConsoleText(text.substr(at + 8));
        double t = 0;
        auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), t);
        bool number = ec == std::errc() && end == tail.data() + tail.size();
        // In "[1, 2] within 0.5" the head is JSON and the tail a number, so the split holds. In
        // the JSON string "stay within 5" the tail still ends in a quote, is no number, and the
        // text is read whole.
        if (number && NestingOf(head) <= kConsoleMaxNesting && Json::accept(head)) {
            // from_chars also reads "inf" and "nan", so the range has to be tested apart from the
            // syntax.
            if (!std::isfinite(t) || t < 0) ConsoleBad(fmt::format("the tolerance must be a number of 0 or more, found {}", tail));
            return {Json::parse(head), t, true};
        }
    }
    // Text that did not split gets the default tolerance, and its errors are reported for the
    // whole text.
    return {ParseConsoleValue(text, what)};
}

std::string ShowConsoleValue(const Json& value) { return ShowAt(value, 0); }

std::string QuoteConsoleText(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            // One bad byte is escaped and reading resumes at the next, so valid text after it is
            // kept. \xNN is not a JSON escape, so such output does not parse back.
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (n == 1) {
            char c = text[i];
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", c);
                    else out += c;
            }
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out + "\"";
}

bool ConsoleValuesMatch(const Json& found, const Json& wanted, double tolerance, bool tolerant) {
    return MatchAt(found, wanted, tolerance, tolerant, 0);
}

}  // namespace nw
