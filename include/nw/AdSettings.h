#pragma once
// The publisher's ad configuration: content/ads.json, an object of sections. One section fills a
// bound settings class (unit identifiers, game and application keys, placement names, the test
// switch); "simulation" tunes the simulated networks.
#include "nw/Class.h"

#include <string>
#include <string_view>

namespace nw::ads {

// Sets the static fields of a bound settings class from the file's object `section`: every entry
// or, on a bad one, none. False when the file or the section is missing or bad; the reason is
// logged, with what happens instead (`consequence`, e.g. "ads run without identifiers").
bool ApplyAdSettings(const ClassInfo& settings, std::string_view section, std::string_view consequence);
// Where the file is, for messages.
std::string AdSettingsPath();

}  // namespace nw::ads
