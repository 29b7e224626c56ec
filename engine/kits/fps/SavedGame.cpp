/*
 * Turns a saved game into JSON text and back, and moves records between that text and the saveable
 * objects in the scene. Reading works in stages that each finish before anything is handed on:
 * text is parsed into a local game, every field is checked, and only a complete result is moved to
 * the caller. Applying follows the same rule, with all matched objects checking their records
 * before the first one is changed. Errors travel up as a false or negative result with a message
 * that names the place in the document.
 */
#include "engine/kits/fps/SavedGame.h"

#include "engine/reflect/Codecs.h"

#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/SceneObject.h"

#include <climits>
#include <cmath>
#include <limits>
#include <map>

namespace nw::fps {

namespace {
// Returns false every time, so a caller can report and leave in one statement; a null `error` just
// drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A number that becomes a float: past a float's range the conversion is undefined.
bool FiniteNumber(const Json& j) {
    // The type is tested first because reading a non-number as a double throws. Infinity fails the
    // comparison too.
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

bool DecodeRecords(const Json& list, std::vector<SaveRecord>& out, std::string* error) {
    if (!list.is_array()) return Fail(error, "/records: expected an array of records");
    // Filled locally and moved out at the end, so a bad record halfway through leaves `out`
    // untouched.
    std::vector<SaveRecord> records;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string at = "/records/" + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            return Fail(error, at + ": expected a record with a string name");
        SaveRecord r;
        r.name = e["name"].get<std::string>();
        // Absent fields take defaults, so a record holding only a name is accepted with 0, 0.0 and
        // false. A field that is present with the wrong type is refused below.
        const Json iv = e.value("intValue", Json(0)), fv = e.value("floatValue", Json(0.0)),
                   bv = e.value("boolValue", Json(false)), tv = e.value("text", Json(""));
        // The extra unsigned test catches values too big for long long: 18446744073709551615 would
        // read as -1 there and pass the range check.
        const bool intFits = iv.is_number_integer() && iv.get<long long>() >= INT_MIN && iv.get<long long>() <= INT_MAX &&
                             !(iv.is_number_unsigned() && iv.get<unsigned long long>() > INT_MAX);
        if (!intFits || !FiniteNumber(fv) || !bv.is_boolean() || !tv.is_string())
            return Fail(error, at + ": intValue, floatValue, boolValue and text must be an integer, a number within a "
                                    "float's range, a bool and a string");
        r.intValue = iv.get<int>();
        r.floatValue = fv.get<float>();
        r.boolValue = bv.get<bool>();
        r.text = tv.get<std::string>();
        records.push_back(std::move(r));
    }
    out = std::move(records);
    return true;
}

}  // namespace

// Gives the first record of that name, or null. The pointer refers into `records`, so it is good
// only while that list stays unchanged.
const SaveRecord* SavedGame::Find(const std::string& name) const {
    for (const SaveRecord& r : records)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<SaveRecord> CollectSaveRecords() {
    std::vector<SaveRecord> out;
    for (SaveableObject* s : Objects::FindObjectsOfType<SaveableObject>())
        if (s->sceneObject()->activeInHierarchy()) out.push_back(s->GetSaveRecord());
    return out;
}

int ApplySaveRecords(const std::vector<SaveRecord>& records, std::string* why) {
    // If several active objects share a name, emplace keeps the first one found and the others
    // receive nothing.
    std::map<std::string, SaveableObject*> byName;
    for (SaveableObject* s : Objects::FindObjectsOfType<SaveableObject>())
        if (s->sceneObject()->activeInHierarchy()) byName.emplace(s->name(), s);
    std::vector<std::pair<SaveableObject*, const SaveRecord*>> matched;
    // Two records with the same name both match the one object; they are applied in list order, so
    // the later one has the last word, and both are counted.
    for (const SaveRecord& r : records)
        if (auto it = byName.find(r.name); it != byName.end()) matched.emplace_back(it->second, &r);
    // Every record is checked before any is applied, so a refused one leaves the scene as it was.
    for (auto [object, record] : matched) {
        std::string reason;
        if (!object->CheckSaveRecord(*record, &reason)) {
            if (why) *why = "the record \"" + record->name + "\" is damaged: " + reason;
            return -1;
        }
    }
    for (auto [object, record] : matched) object->ApplySaveRecord(*record);
    return static_cast<int>(matched.size());
}

std::string EncodeSavedGame(const SavedGame& game) {
    Json list = Json::array();
    for (const SaveRecord& r : game.records) {
        Json e = {{"name", r.name}, {"intValue", r.intValue}, {"floatValue", r.floatValue}, {"boolValue", r.boolValue}};
        if (!r.text.empty()) e["text"] = r.text;
        list.push_back(std::move(e));
    }
    Json doc = {{"records", std::move(list)}, {"items", game.items}};
    // The presence of the "player" key is itself the flag: decoding sets hasPlayer from it, so no
    // separate value is written.
    if (game.hasPlayer) {
        const Vector3& p = game.playerPosition;
        doc["player"] = {{"position", {p.x, p.y, p.z}}, {"yaw", game.playerYaw}, {"pitch", game.playerPitch}};
    }
    return doc.dump();
}

bool DecodeSavedGame(const std::string& text, SavedGame& out, std::string* error) {
    // With exceptions turned off, bad text gives a discarded value to test instead of a throw.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return Fail(error, "not JSON");
    SavedGame game;
    if (j.is_array()) {
        if (!DecodeRecords(j, game.records, error)) return false;
        out = std::move(game);
        return true;
    }
    if (!j.is_object() || !j.contains("records")) return Fail(error, "expected an object with records");
    if (!DecodeRecords(j["records"], game.records, error)) return false;
    if (j.contains("items")) {
        const Json& items = j["items"];
        if (!items.is_array()) return Fail(error, "/items: expected an array of item names");
        for (const Json& item : items) {
            if (!item.is_string()) return Fail(error, "/items: expected an array of item names");
            game.items.push_back(item.get<std::string>());
        }
    }
    if (j.contains("player")) {
        const Json& p = j["player"];
        // Asking a non-object for a value would throw, hence the is_object test. A missing
        // position becomes null and fails the array test next, which also stops the yaw and pitch
        // lookups from running on a non-object.
        const Json pos = p.is_object() ? p.value("position", Json()) : Json();
        if (!pos.is_array() || pos.size() != 3 || !FiniteNumber(pos[0]) || !FiniteNumber(pos[1]) ||
            !FiniteNumber(pos[2]) || !FiniteNumber(p.value("yaw", Json())) || !FiniteNumber(p.value("pitch", Json())))
            return Fail(error, "/player: expected a position of three numbers, a yaw and a pitch");
        game.hasPlayer = true;
        game.playerPosition = {pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()};
        // Both keys are known to exist here, because a missing one became null above and was
        // refused as not a number.
        game.playerYaw = p["yaw"].get<float>();
        game.playerPitch = p["pitch"].get<float>();
    }
    out = std::move(game);
    return true;
}

bool ReadSavedGame(const std::string& saveKey, SavedGame& out, std::string* error) {
    // Cleared up front because LoadGame tells "nothing saved" from "damaged" by whether the error
    // is empty.
    if (error) error->clear();
    const std::string text = Prefs().GetString(saveKey);
    if (text.empty()) return false;
    std::string why;
    if (!DecodeSavedGame(text, out, &why))
        return Fail(error, "saved game in preference \"" + saveKey + "\" is damaged: " + why);
    return true;
}

}  // namespace nw::fps
