/*
 * Puts the typed saves and loads onto the preference store by wrapping the caller's key in the tag
 * of its kind. Decorate builds the entry name, and the save, load and has methods of one kind must
 * use the same tag or they would miss each other's entries. Loads fall back to zero, an empty
 * string or false, so a caller that needs its own default asks the matching Has method first. Save
 * and DeleteSaveData act on the store as a whole and use no tag.
 */
#include "persistence/GMPlayerPrefs.h"

#include "nw/PreferenceStore.h"

#include <string_view>

namespace RAZUDIZ::DataManagement {
namespace {
// The tag is read at every call, so the name always follows the current field value. The name
// is built in one buffer that keeps its capacity: saving progress builds eighty of them at once.
std::string_view Decorate(const std::string& tag, const std::string& key) {
    // The returned view points into this buffer, so it holds only until the next Decorate call on
    // the same thread. Use it at once, and never keep two results side by side.
    thread_local std::string name;
    // With the default integer tag, the key "controlsType" becomes "InTEgeRcontrolsTypeInTEgeR".
    name.assign(tag);
    name.append(key);
    name.append(tag);
    return name;
}
}  // namespace

void GMPlayerPrefs::SaveInt(int value, const std::string& key) {
    nw::Prefs().SetInt(Decorate(INT_ENCRYPTION_STRING, key), value);
}
// A stored 0 and a missing entry both give 0; HasInt tells them apart.
int GMPlayerPrefs::LoadInt(const std::string& key) { return nw::Prefs().GetInt(Decorate(INT_ENCRYPTION_STRING, key), 0); }
bool GMPlayerPrefs::HasInt(const std::string& key) { return nw::Prefs().HasKey(Decorate(INT_ENCRYPTION_STRING, key)); }

void GMPlayerPrefs::SaveFloat(float value, const std::string& key) {
    nw::Prefs().SetFloat(Decorate(FLOAT_ENCRYPTION_STRING, key), value);
}
float GMPlayerPrefs::LoadFloat(const std::string& key) {
    return nw::Prefs().GetFloat(Decorate(FLOAT_ENCRYPTION_STRING, key), 0.0f);
}
bool GMPlayerPrefs::HasFloat(const std::string& key) { return nw::Prefs().HasKey(Decorate(FLOAT_ENCRYPTION_STRING, key)); }

void GMPlayerPrefs::SaveString(const std::string& value, const std::string& key) {
    nw::Prefs().SetString(Decorate(STRING_ENCRYPTION_STRING, key), value);
}
std::string GMPlayerPrefs::LoadString(const std::string& key) {
    return nw::Prefs().GetString(Decorate(STRING_ENCRYPTION_STRING, key), "");
}
bool GMPlayerPrefs::HasString(const std::string& key) {
    return nw::Prefs().HasKey(Decorate(STRING_ENCRYPTION_STRING, key));
}

void GMPlayerPrefs::SaveBool(bool value, const std::string& key) {
    // The store sees an integer, but under the bool tag, so SaveInt with the same key does not
    // overwrite it.
    nw::Prefs().SetInt(Decorate(BOOL_ENCRYPTION_STRING, key), value ? 1 : 0);
}
bool GMPlayerPrefs::LoadBool(const std::string& key) {
    return nw::Prefs().GetInt(Decorate(BOOL_ENCRYPTION_STRING, key), 0) != 0;
}
bool GMPlayerPrefs::HasBool(const std::string& key) { return nw::Prefs().HasKey(Decorate(BOOL_ENCRYPTION_STRING, key)); }

void GMPlayerPrefs::Save() { nw::Prefs().Save(); }
void GMPlayerPrefs::DeleteSaveData() { nw::Prefs().DeleteAll(); }

void GMPlayerPrefs::Bind(nw::ClassBuilder<GMPlayerPrefs>& b) {
    // The tags can be changed through these fields. Entries saved under the earlier tag then stay
    // in the store but are no longer found.
    b.Field("INT_ENCRYPTION_STRING", &INT_ENCRYPTION_STRING)
        .Field("FLOAT_ENCRYPTION_STRING", &FLOAT_ENCRYPTION_STRING)
        .Field("STRING_ENCRYPTION_STRING", &STRING_ENCRYPTION_STRING)
        .Field("BOOL_ENCRYPTION_STRING", &BOOL_ENCRYPTION_STRING)
        .Method("SaveInt", &SaveInt, {"value", "key"})
        .Method("LoadInt", &LoadInt, {"key"})
        .Method("HasInt", &HasInt, {"key"})
        .Method("SaveFloat", &SaveFloat, {"value", "key"})
        .Method("LoadFloat", &LoadFloat, {"key"})
        .Method("HasFloat", &HasFloat, {"key"})
        .Method("SaveString", &SaveString, {"value", "key"})
        .Method("LoadString", &LoadString, {"key"})
        .Method("HasString", &HasString, {"key"})
        .Method("SaveBool", &SaveBool, {"value", "key"})
        .Method("LoadBool", &LoadBool, {"key"})
        .Method("HasBool", &HasBool, {"key"})
        .Method("Save", &Save)
        .Method("DeleteSaveData", &DeleteSaveData);
}
NW_REGISTER(GMPlayerPrefs)

}  // namespace RAZUDIZ::DataManagement
