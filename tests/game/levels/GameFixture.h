#pragma once
// A small game for the level and scene tests: a throw-away content folder with a menu (0), a
// gameplay scene (1) and a third scene, each holding the surviving scene manager; a catalogue of
// level templates; in-memory preferences; and the log and analytics lines of the run.
#include "tests/engine/TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nw::test {

// The scene manager object with its loading screen, whose content starts the load once shown.
inline std::string SceneManagerObject(float speed = 5, bool consistent = true) {
    nlohmann::json manager = {
        {"name", "RirodSceneManager"},
        {"components",
         {{{"class", "RirodSceneManager"},
           {"fields",
            {{"loggingEnabled", true},
             {"progressBar", {{"ref", "bar"}}},
             {"loadingScreen", {{"ref", "screen"}}},
             {"useConsistentLoadingSpeed", consistent},
             {"consistentLoadingSpeed", speed}}}}}},
        {"children",
         {{{"id", "screen"},
           {"name", "LoadingScreen"},
           {"active", false},
           {"components",
            {{{"class", "RirodSceneLoader"}},
             {{"class", "LoadingScreenContent"},
              {"fields", {{"onShown", {{{"target", {{"ref", "screen"}}}, {"call", "RirodSceneLoader.Load"}}}}}}}}},
           {"children", {{{"id", "bar"}, {"name", "Bar"}, {"components", {{{"class", "Slider"}}}}}}}}}}};
    return manager.dump();
}

class GameFixture : public ::testing::Test {
protected:
    TestContent content;
    std::unique_ptr<Engine> engine;
    MemoryPreferenceStore prefs;
    std::vector<std::string> errors, warnings, analytics;
    int logListener = 0, analyticsListener = 0;

    // Level templates: level i has root "Level<i>" with a Level whose lists are empty.
    void WriteCatalogue(int count, const std::vector<int>& unlocked = {0, 13, 26}) {
        nlohmann::json records = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            std::string file = "levels/level" + std::to_string(i) + ".json";
            content.Write(file, R"({"template": true, "objects": [{"name": "Level)" + std::to_string(i) +
                                    R"(", "components": [{"class": "Level"}]}]})");
            bool open = std::find(unlocked.begin(), unlocked.end(), i) != unlocked.end();
            records.push_back({{"levelName", "L" + std::to_string(i)},
                               {"description", "D" + std::to_string(i)},
                               {"icon", "icon" + std::to_string(i)},
                               {"isUnlocked", open},
                               {"levelTemplate", {{"asset", file}}}});
        }
        content.Write("data/levels.json",
                      nlohmann::json({{"class", "LevelsData"}, {"fields", {{"levels", records}}}}).dump());
    }

    // Scenes 0 and 2 hold only the manager; scene 1 holds what the test gives.
    void WriteScenes(const std::vector<std::string>& gameplayObjects, float speed = 5, bool consistent = true) {
        content.WriteSceneList({{"MainMenu", "scenes/MainMenu.json"},
                                {"Gameplay", "scenes/Gameplay.json"},
                                {"Other", "scenes/Other.json"}});
        std::string manager = SceneManagerObject(speed, consistent);
        content.Write("scenes/MainMenu.json", SceneFile({manager}));
        std::vector<std::string> gameplay{manager};
        gameplay.insert(gameplay.end(), gameplayObjects.begin(), gameplayObjects.end());
        content.Write("scenes/Gameplay.json", SceneFile(gameplay));
        content.Write("scenes/Other.json", SceneFile({manager, R"({"name": "OtherMarker"})"}));
    }

    void StartEngine() {
        engine = std::make_unique<Engine>(EngineOptions{.contentDir = content.dir()});
        SetPrefs(&prefs);
        LoadError err;
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        logListener = LogSink::AddListener([this](const LogSink::Line& l) {
            if (l.level == LogLevel::Error) errors.push_back(l.text);
            if (l.level == LogLevel::Warning) warnings.push_back(l.text);
        });
        analyticsListener = LogSink::AddAnalyticsListener([this](const std::string& n) { analytics.push_back(n); });
    }

    void Load(int index) {
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow(index, &error)) << error;
    }

    void TearDown() override {
        LogSink::RemoveListener(logListener);
        LogSink::RemoveAnalyticsListener(analyticsListener);
        SetPrefs(nullptr);
        engine.reset();
        Log::SetEnabled(true);  // a manager's loggingEnabled is global
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

}  // namespace nw::test
