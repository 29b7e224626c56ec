#pragma once
// Typed facade over the preference store. Every entry name carries its kind's tag on both sides
// of the caller's key, so one key can hold an int, a float, a string and a bool side by side.
#include "nw/Class.h"

#include <string>

namespace RAZUDIZ::DataManagement {

class GMPlayerPrefs {
    NW_STATIC_CLASS(GMPlayerPrefs)
public:
    static void Bind(nw::ClassBuilder<GMPlayerPrefs>& b);
    GMPlayerPrefs() = delete;

    // Plain text, case-sensitive; only entry names are decorated, never the values.
    static inline std::string INT_ENCRYPTION_STRING = "InTEgeR";
    static inline std::string FLOAT_ENCRYPTION_STRING = "flOaT";
    static inline std::string STRING_ENCRYPTION_STRING = "StRing";
    static inline std::string BOOL_ENCRYPTION_STRING = "bOOl";

    static void SaveInt(int value, const std::string& key);
    static int LoadInt(const std::string& key);
    static bool HasInt(const std::string& key);

    static void SaveFloat(float value, const std::string& key);
    static float LoadFloat(const std::string& key);
    static bool HasFloat(const std::string& key);

    static void SaveString(const std::string& value, const std::string& key);
    static std::string LoadString(const std::string& key);
    static bool HasString(const std::string& key);

    // Stored as the integer 1 or 0; any non-zero integer reads as true.
    static void SaveBool(bool value, const std::string& key);
    static bool LoadBool(const std::string& key);
    static bool HasBool(const std::string& key);

    // Hands pending writes to the disk now.
    static void Save();
    // Empties the whole store: untagged entries and the kits' entries too.
    static void DeleteSaveData();
};

}  // namespace RAZUDIZ::DataManagement
