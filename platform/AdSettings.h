#pragma once
// The publisher's ad configuration: content/ads.json, a flat JSON object of text and bool entries
// (unit identifiers, game and application keys, placement names, the test switch).
#include "platform/Codec.h"

#include <string>

namespace nw::ads {

// The file's object, read from the running game's content folder on first use. Null when the
// file is missing or malformed; the reason is logged once.
const Json* AdSettingsDocument();
// Where the file is, for messages.
std::string AdSettingsPath();

}  // namespace nw::ads
