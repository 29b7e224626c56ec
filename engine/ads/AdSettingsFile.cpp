// Reads content/ads.json once per content folder and keeps the parsed object for the run.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/scene/ContentFiles.h"
#include "nw/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace nw::ads {

namespace {
std::filesystem::path SettingsFile() {
    Engine* e = Engine::CurrentOrNull();
    if (!e || e->options().contentDir.empty()) return {};
    return e->options().contentDir / "ads.json";
}
}  // namespace

std::string AdSettingsPath() {
    auto p = SettingsFile();
    return p.empty() ? std::string("ads.json") : p.string();
}

const Json* AdSettingsDocument() {
    // Keyed by file: each content folder is read once, and its reason for failing logged once.
    static std::map<std::string, std::unique_ptr<Json>> cache;
    const auto path = SettingsFile();
    if (path.empty()) return nullptr;
    auto [it, inserted] = cache.try_emplace(path.string());
    if (!inserted) return it->second.get();

    std::filesystem::path resolved;
    std::string error;
    if (!ResolveContentPath(path.parent_path(), path.filename().string(), resolved, &error)) {
        LogSink::WriteAlways(LogLevel::Error, path.string() + ": " + error);
        return nullptr;
    }
    std::ifstream in(resolved, std::ios::binary);
    if (!in) {
        // A content folder without ad settings is a game without ads, not a fault; a file that is
        // there but cannot be read is.
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            LogSink::WriteAlways(LogLevel::Warning, path.string() + ": cannot be read; the game runs without ad identifiers");
        else
            LogSink::WriteAlways(LogLevel::Info, path.string() + ": none; the game runs without ad identifiers");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    if (!ParseContentJson(text.str(), doc, &error)) {
        LogSink::WriteAlways(LogLevel::Error, path.string() + ": not valid JSON: " + error);
        return nullptr;
    }
    if (!doc.is_object()) {
        LogSink::WriteAlways(LogLevel::Error, path.string() + ": expected an object, found " + DescribeJson(doc));
        return nullptr;
    }
    it->second = std::make_unique<Json>(std::move(doc));
    return it->second.get();
}

bool ApplyAdSettings(const ClassInfo& settings, std::string_view section, std::string_view consequence) {
    const Json* doc = AdSettingsDocument();
    if (!doc) return false;  // the reader has said why
    auto it = doc->find(section);
    if (it == doc->end()) {
        Log::Error("{}: no \"{}\" object; {}", AdSettingsPath(), section, consequence);
        return false;
    }
    PlainValueContext ctx;
    ScopedPointer p(ctx, std::string(section));
    if (!SetStaticFields(settings, *it, ctx)) {
        Log::Error("{}: {}: {}; {}", AdSettingsPath(), ctx.ErrorPointer(), ctx.Error(), consequence);
        return false;
    }
    return true;
}

}  // namespace nw::ads
