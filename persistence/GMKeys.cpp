#include "persistence/GMKeys.h"

namespace RAZUDIZ::DataManagement {

// Stored names depend on these spellings, mixed case included; changing one loses saved settings.
const std::string GMKeys::ENABLE_SHADOWS_KEY = "useSHadOWS";
const std::string GMKeys::GRAPHICS_LEVEL_KEY = "graphicsLEveL";
const std::string GMKeys::CONTROLS_TYPE_KEY = "controlsType";
const std::string GMKeys::ENABLE_SOUND_KEY = "useSOunD";
const std::string GMKeys::ENABLE_MUSIC_KEY = "usEMUsIc";

}  // namespace RAZUDIZ::DataManagement
