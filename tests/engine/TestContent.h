#pragma once
// A throw-away content folder for engine tests: write scene, template and asset files into it,
// point an engine at it, and it is removed again when the test ends.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace nw::test {

class TestContent {
public:
    TestContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nw-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        dir_ = pattern;
    }
    ~TestContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // Writes `text` to a path relative to the content folder, creating folders on the way.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Writes scenes.json listing (name, file) pairs in index order; the first is the start scene.
    void WriteSceneList(const std::vector<std::pair<std::string, std::string>>& scenes) const {
        std::string text = "{\"scenes\": [";
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (i) text += ", ";
            text += "{\"name\": \"" + scenes[i].first + "\", \"file\": \"" + scenes[i].second + "\"}";
        }
        Write("scenes.json", text + "]}");
    }

private:
    std::filesystem::path dir_;
};

// A scene file holding the given object JSON texts as its roots.
inline std::string SceneFile(const std::vector<std::string>& objects) {
    std::string text = "{\"objects\": [";
    for (size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i];
    return text + "]}";
}

// Engine options for a test without content, at a given frame rate of the virtual clock.
inline EngineOptions AtFps(double fps) {
    EngineOptions options;
    options.fps = fps;
    return options;
}

}  // namespace nw::test
