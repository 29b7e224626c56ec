#pragma once
// The parsed content/ads.json, for the engine's own readers (the simulated networks' section).
#include "engine/reflect/Codecs.h"
#include "nw/AdSettings.h"

namespace nw::ads {

// The file's object, read from the running game's content folder on first use. Null when the
// file is missing or malformed; the reason is logged once.
const Json* AdSettingsDocument();

}  // namespace nw::ads
