#include "persistence/GMKeys.h"

namespace RAZUDIZ::DataManagement {

// Stored names depend on these spellings, mixed case included; changing one loses saved settings.
const std::string GMKeys::ENABLE_SHADOWS_KEY = "useSHadOWS";
const std::string GMKeys::GRAPHICS_LEVEL_KEY = "graphicsLEveL";
const std::string GMKeys::CONTROLS_TYPE_KEY = "controlsType";
const std::string GMKeys::ENABLE_SOUND_KEY = "useSOunD";
const std::string GMKeys::ENABLE_MUSIC_KEY = "usEMUsIc";

// Read-only from the console and scripts: they name the stored entries.
void GMKeys::Bind(nw::ClassBuilder<GMKeys>& b) {
    b.Field("ENABLE_SHADOWS_KEY", &ENABLE_SHADOWS_KEY)
        .Field("GRAPHICS_LEVEL_KEY", &GRAPHICS_LEVEL_KEY)
        .Field("CONTROLS_TYPE_KEY", &CONTROLS_TYPE_KEY)
        .Field("ENABLE_SOUND_KEY", &ENABLE_SOUND_KEY)
        .Field("ENABLE_MUSIC_KEY", &ENABLE_MUSIC_KEY);
}
NW_REGISTER(GMKeys)

}  // namespace RAZUDIZ::DataManagement
