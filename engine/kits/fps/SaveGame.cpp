#include "nw/FirstPersonKit.h"
#include "engine/kits/fps/SavedGame.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"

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

// With a saved-game directory set, saves go to a file there (written atomically); otherwise to
// the preference store.
bool SaveGameManager::SaveGame() {
    const std::vector<SaveRecord> records = CollectSaveRecords();
    if (std::filesystem::path file = SavedGameFileFor(saveKey); !file.empty()) {
        std::string error;
        if (WriteSavedGameFile(file, records, &error)) return true;
        Log::Error("saved game \"{}\" not written: {}", saveKey, error);
        return false;
    }
    Prefs().SetString(saveKey, EncodeSaveRecords(records));
    return true;
}

bool SaveGameManager::HasSavedGame() const {
    if (std::filesystem::path file = SavedGameFileFor(saveKey); !file.empty()) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }
    return !Prefs().GetString(saveKey).empty();
}

bool SaveGameManager::LoadGame() {
    // Read every record first, so a damaged saved game changes nothing in the scene.
    std::vector<SaveRecord> records;
    std::string error;
    if (std::filesystem::path file = SavedGameFileFor(saveKey); !file.empty()) {
        if (!HasSavedGame()) return false;
        if (!ReadSavedGameFile(file, records, &error)) {
            Log::Error("saved game \"{}\" is damaged; nothing was loaded: {}", saveKey, error);
            return false;
        }
    } else {
        std::string text = Prefs().GetString(saveKey);
        if (text.empty()) return false;
        if (!DecodeSaveRecords(text, records, &error)) {
            Log::Error("saved game in preference \"{}\" is damaged; nothing was loaded", saveKey);
            return false;
        }
    }
    ApplySaveRecords(records);
    return true;
}

bool SaveGameManager::NewGame() {
    if (!canStartNewGame) return false;
    if (std::filesystem::path file = SavedGameFileFor(saveKey); !file.empty()) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return !ec;
    }
    Prefs().SetString(saveKey, "");
    return true;
}

bool SaveGameManager::ChangeScene(int index) { return SceneManagement::LoadScene(index); }

}  // namespace nw::fps
