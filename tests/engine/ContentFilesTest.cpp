// Content text and paths: every way a file can be bad gives one message, never an exception, a
// stack overflow or a file from outside the content folder.
#include "TestContent.h"

#include "engine/core/LogSink.h"
#include "engine/scene/ContentFiles.h"
#include "engine/ads/AdSettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Puts depth opening brackets before as many closing ones, so Nested(2) is "[[]]". The text is
// well formed at any depth, which leaves the nesting limit as the one reason to refuse it.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(ContentJson, ParsesWhatFitsAndNamesWhatDoesNot) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // a fragment of the message; empty: parses
    };
    // The first two cases follow this constant, but the expected messages spell out its value:
    // "deeper than 200", and column 201 for the first bracket past the limit. A new limit means
    // new fragments below.
    const int limit = nw::kMaxContentNesting;
    const std::vector<Case> cases = {
        {"DeepestAllowed", Nested(limit), ""},
        {"OneLevelTooDeep", Nested(limit + 1), "nested deeper than 200"},
        {"FarTooDeep", Nested(70000), "at line 1, column 201"},
        {"DeepObjects", std::string(300, '{'), "nested deeper"},
        {"BracketsInsideStringsDoNotCount", "[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]", ""},
        {"NumberBeyondADouble", "{\"a\": [1,\n 1e400]}", "a number beyond the range of a double: 1e400 at line 2, column 2"},
        {"NegativeNumberBeyondADouble", "[-1e400]", "a number beyond the range of a double: -1e400"},
        {"TinyNumberIsZero", "[1e-400]", ""},
        {"Malformed", "{\"a\": ", "malformed JSON"},
        {"Empty", "", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json out;
        std::string error;
        const bool ok = nw::ParseContentJson(c.text, out, &error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            // Searching for a fragment lets one case check the wording and another the position.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(ContentPaths, StayInsideTheContentFolderThroughSymbolicLinks) {
    nw::test::TestContent content;
    nw::test::TestContent outside;
    outside.Write("secret.json", "{}");
    content.Write("scenes/Real.json", "{}");
    // The target comes first and the link second. The target exists, so a refusal of this link is
    // about where it leads, not about a missing file.
    fs::create_symlink(outside.dir() / "secret.json", content.dir() / "scenes/Out.json");
    fs::create_symlink(outside.dir(), content.dir() / "elsewhere");
    fs::create_symlink(content.dir() / "scenes/Real.json", content.dir() / "scenes/Alias.json");
    // A relative target is read from the folder that holds the link, so scenes/up leads to scenes
    // itself.
    fs::create_symlink("../scenes", content.dir() / "scenes/up");

    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"scenes/Real.json", true},
        {"scenes/Alias.json", true},      // a link to a file of the content folder
        {"scenes/up/Real.json", true},    // a relative link that comes back inside
        {"scenes/Missing.json", true},    // resolves; opening it is what fails
        {"scenes/Out.json", false},       // a file link that leads out
        {"elsewhere/secret.json", false}, // a folder link that leads out
        {"../secret.json", false},
        {"scenes/../../secret.json", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::path resolved;
        std::string error;
        EXPECT_EQ(nw::ResolveContentPath(content.dir(), c.path, resolved, &error), c.inside) << error;
        if (!c.inside) {
            // Whatever the cause, a refusal has to mention the content folder.
            EXPECT_NE(error.find("content folder"), std::string::npos) << error;
        }
    }
}

TEST(ContentJson, AdSettingsWithANumberBeyondADoubleAreRefusedWithAMessage) {
    nw::test::TestContent content;
    content.Write("ads.json", R"({"Interstial_ad1": "x", "testMode": 1e400})");
    std::vector<std::string> errors;
    // Listening starts before the engine is built, so an error logged during its start is caught
    // as well as one logged by the request for the document.
    int listener = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) {
        if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
    });
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    // One number out of range drops the whole document, including the entry that is readable.
    EXPECT_EQ(nw::ads::AdSettingsDocument(), nullptr);
    // The listener holds a reference to the local vector, so it has to go before the ASSERT below,
    // which leaves the function when it fails.
    nw::LogSink::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ads.json: not valid JSON: a number beyond the range of a double: 1e400"), std::string::npos)
        << errors[0];
}

}  // namespace
