#include "platform/FirstPersonKit.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/PreferenceStore.h"
#include "platform/Scenes.h"

#include <map>

namespace nw::fps {

void SaveRecord::Bind(ClassBuilder<SaveRecord>& b) {
    b.Field("name", &SaveRecord::name)
        .Field("intValue", &SaveRecord::intValue)
        .Field("floatValue", &SaveRecord::floatValue)
        .Field("boolValue", &SaveRecord::boolValue);
}
NW_REGISTER(SaveRecord)

void SaveableObject::Bind(ClassBuilder<SaveableObject>&) {}
NW_REGISTER(SaveableObject)

SaveRecord SaveableObject::GetSaveRecord() {
    SaveRecord r;
    r.name = name();
    return r;
}

void SaveableObject::ApplySaveRecord(const SaveRecord&) {}

void SaveGameManager::Bind(ClassBuilder<SaveGameManager>& b) {
    b.Field("saveKey", &SaveGameManager::saveKey)
        .Field("canStartNewGame", &SaveGameManager::canStartNewGame)
        .Property("HasSavedGame", &SaveGameManager::HasSavedGame)
        .Method("SaveGame", &SaveGameManager::SaveGame)
        .Method("LoadGame", &SaveGameManager::LoadGame)
        .Method("NewGame", &SaveGameManager::NewGame)
        .Method("ChangeScene", &SaveGameManager::ChangeScene);
}
NW_REGISTER(SaveGameManager)

bool SaveGameManager::SaveGame() {
    Json records = Json::array();
    for (SaveableObject* s : Objects::FindObjectsOfType<SaveableObject>()) {
        SaveRecord r = s->GetSaveRecord();
        records.push_back({{"name", r.name}, {"intValue", r.intValue}, {"floatValue", r.floatValue},
                           {"boolValue", r.boolValue}});
    }
    Prefs().SetString(saveKey, records.dump());
    return true;
}

bool SaveGameManager::HasSavedGame() const { return !Prefs().GetString(saveKey).empty(); }

bool SaveGameManager::LoadGame() {
    std::string text = Prefs().GetString(saveKey);
    if (text.empty()) return false;
    // Read every record first, so a damaged saved game changes nothing in the scene.
    std::vector<SaveRecord> records;
    Json j = Json::parse(text, nullptr, false);
    bool ok = j.is_array();
    for (size_t i = 0; ok && i < j.size(); ++i) {
        const Json& e = j[i];
        ok = e.is_object() && e.value("name", Json()).is_string() && e.value("boolValue", Json()).is_boolean();
        if (!ok) break;
        SaveRecord r;
        r.name = e["name"].get<std::string>();
        r.intValue = e.value("intValue", 0);
        r.floatValue = e.value("floatValue", 0.0f);
        r.boolValue = e["boolValue"].get<bool>();
        records.push_back(std::move(r));
    }
    if (!ok) {
        Log::Error("saved game in preference \"{}\" is damaged; nothing was loaded", saveKey);
        return false;
    }
    std::map<std::string, SaveableObject*> byName;
    for (SaveableObject* s : Objects::FindObjectsOfType<SaveableObject>()) byName.emplace(s->name(), s);
    for (const SaveRecord& r : records)
        if (auto it = byName.find(r.name); it != byName.end()) it->second->ApplySaveRecord(r);
    return true;
}

bool SaveGameManager::NewGame() {
    if (!canStartNewGame) return false;
    Prefs().SetString(saveKey, "");
    return true;
}

bool SaveGameManager::ChangeScene(int index) { return SceneManagement::LoadScene(index); }

}  // namespace nw::fps
