#pragma once
// The settings screen's keys for the typed store (each is decorated with its kind's tag there).
#include "nw/Class.h"

#include <string>
#include <string_view>

namespace RAZUDIZ::DataManagement {

class GMKeys {
    NW_STATIC_CLASS(GMKeys)
public:
    static void Bind(nw::ClassBuilder<GMKeys>& b);
    GMKeys() = delete;

    static const std::string ENABLE_SHADOWS_KEY;  // bool
    static const std::string GRAPHICS_LEVEL_KEY;  // integer
    static const std::string CONTROLS_TYPE_KEY;   // integer
    static const std::string ENABLE_SOUND_KEY;    // bool
    static const std::string ENABLE_MUSIC_KEY;    // bool

    // The mode screen's difficulty (0 Baby .. 4 NightMare), stored untagged: everything that reads
    // or writes the chosen difficulty names it from here.
    static constexpr std::string_view DIFFICULTY_LEVEL_KEY = "difficultyLevel";  // integer
};

}  // namespace RAZUDIZ::DataManagement
