/*
 * Gathers the scene's saveable records, the player's place and the inventory into one text entry
 * under saveKey, and puts them back on load. Loading runs in a fixed order: the text is decoded,
 * the records are checked and applied, and only then do the player and inventory change. A failure
 * in the first two steps therefore returns with the scene as it was.
 */
#include "nw/FirstPersonKit.h"
#include "engine/kits/fps/SavedGame.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"

#include "nw/SceneObject.h"
#include "nw/Transform.h"

namespace nw::fps {

void SaveRecord::Bind(ClassBuilder<SaveRecord>& b) {
    b.Field("name", &SaveRecord::name)
        .Field("intValue", &SaveRecord::intValue)
        .Field("floatValue", &SaveRecord::floatValue)
        .Field("boolValue", &SaveRecord::boolValue)
        .Field("text", &SaveRecord::text);
}
NW_REGISTER(SaveRecord)

void SaveableObject::Bind(ClassBuilder<SaveableObject>&) {}
NW_REGISTER(SaveableObject)

SaveRecord SaveableObject::GetSaveRecord() {
    // Only the name is filled in, since that is the key ApplySaveRecords matches objects by; the
    // other values keep their defaults.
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

bool SaveableObject::CheckSaveRecord(const SaveRecord&, std::string*) { return true; }

bool SaveGameManager::SaveGame() {
    SavedGame game;
    game.records = CollectSaveRecords();
    const KitAccess kit;
    // An inactive player is left out of the saved game, so loading it later doesn't move the
    // player. The inventory is saved either way.
    if (FPSPlayer* player = kit.player(); player && player->sceneObject()->activeInHierarchy()) {
        game.hasPlayer = true;
        game.playerPosition = player->transform().position();
        game.playerYaw = player->transform().eulerAngles().y;
        game.playerPitch = player->pitch;
    }
    if (Inventory* inventory = kit.inventory()) game.items = inventory->items;
    // One entry, so the frame's one transaction carries the whole saved game.
    Prefs().SetString(saveKey, EncodeSavedGame(game));
    return true;
}

bool SaveGameManager::HasSavedGame() const { return !Prefs().GetString(saveKey).empty(); }

bool SaveGameManager::LoadGame() {
    // Read and check everything first, so a damaged saved game changes nothing in the scene.
    SavedGame game;
    std::string error;
    // False with an empty error means there is no saved game, which is not worth a log line; a
    // damaged one comes with a message.
    if (!ReadSavedGame(saveKey, game, &error)) {
        if (!error.empty()) Log::Error("{}; nothing was loaded", error);
        return false;
    }
    // Only a negative result is a refusal. Zero means no record matched an object in the scene,
    // and the load still carries on.
    if (ApplySaveRecords(game.records, &error) < 0) {
        Log::Error("saved game in preference \"{}\": {}; nothing was loaded", saveKey, error);
        return false;
    }
    const KitAccess kit;
    if (FPSPlayer* player = kit.player(); player && game.hasPlayer) {
        player->Teleport(game.playerPosition);
        // Yaw goes on the transform and pitch into the player's own field, mirroring how SaveGame
        // read them.
        player->transform().SetEulerAngles({0, game.playerYaw, 0});
        player->pitch = game.playerPitch;
    }
    // A game saved with a player but no items empties the inventory. One with neither, such as the
    // plain array form, leaves the current items alone.
    if (Inventory* inventory = kit.inventory(); inventory && (game.hasPlayer || !game.items.empty()))
        inventory->items = game.items;
    return true;
}

bool SaveGameManager::NewGame() {
    if (!canStartNewGame) return false;
    Prefs().SetString(saveKey, "");
    return true;
}

bool SaveGameManager::ChangeScene(int index) { return SceneManagement::LoadScene(index); }

}  // namespace nw::fps
