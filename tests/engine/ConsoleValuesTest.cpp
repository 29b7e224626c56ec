// How the console prints text and reads expected values: bytes that are not UTF-8 are escaped
// (never thrown on), and "VALUE within T" splits only where the head is JSON on its own.
#include "engine/console/ConsoleValues.h"
#include "engine/console/ConsoleWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConsoleValues, QuotedTextEscapesWhatIsNotUtf8) {
    struct Case {
        std::string text;
        const char* shown;
    } cases[] = {
        {"plain", R"("plain")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x95\xaf", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x95\xaf\""},  // 2, 3 and 4 bytes
        {"a\"b\\c\n\t", R"("a\"b\\c\n\t")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\xff", R"("\xFF")"},
        {"\xc3", R"("\xC3")"},                    // cut short at the end
        {"\xc3(", R"("\xC3(")"},                  // cut short by a plain byte
        {"\xc0\xaf", R"("\xC0\xAF")"},            // overlong
        {"\xed\xa0\x80", R"("\xED\xA0\x80")"},    // a surrogate
        {"\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(nw::QuoteConsoleText(c.text), c.shown) << c.shown;
    EXPECT_EQ(nw::ShowConsoleValue(nlohmann::json{{"\xff", {"\xfe", 0.3f}}}), R"({"\xFF": ["\xFE", 0.3]})");
}

TEST(ConsoleValues, WithinSplitsOffATolerance) {
    struct Case {
        const char* text;
        nlohmann::json value;
        double tolerance;
        bool tolerant;
    } cases[] = {
        {"3", 3, nw::kConsoleTolerance, false},
        {"[1, 2] within 0.5", {1, 2}, 0.5, true},
        {"\"a within 2\"", "a within 2", nw::kConsoleTolerance, false},
        {"\"a\" within 2", "a", 2, true},
        {"7 within 0", 7, 0, true},
    };
    for (const Case& c : cases) {
        nw::ConsoleExpected e = nw::ParseConsoleExpected(c.text, "the VALUE");
        EXPECT_EQ(e.value, c.value) << c.text;
        EXPECT_EQ(e.tolerance, c.tolerance) << c.text;
        EXPECT_EQ(e.tolerant, c.tolerant) << c.text;
    }
    for (const char* bad : {"3 within -1", "3 within nan", "3 within", "within 2"})
        EXPECT_THROW(nw::ParseConsoleExpected(bad, "the VALUE"), nw::ConsoleError) << bad;
}

}  // namespace
