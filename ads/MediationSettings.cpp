/*
 * Fills static text fields and the testMode flag from one JSON object. EnsureLoaded fetches the
 * settings document on its first call and hands the "MediationSettings" object to Apply. Apply
 * checks each key and value type, holds the accepted values aside, and writes them only when the
 * whole object has passed. A rejected entry comes back as text with its path in the document,
 * which EnsureLoaded logs, and the fields stay as they were.
 */
#include "ads/MediationSettings.h"

#include "platform/AdSettings.h"
#include "platform/Log.h"

#include <string_view>
#include <vector>
#include <utility>

namespace {

struct TextEntry {
    std::string_view name;
    std::string* value;
};

// Pairs each accepted key with the static string it fills. Keys match exactly, case included:
// "MediumRectAdUnitId" is found, "mediumRectAdUnitId" is not. A new text setting needs a row here,
// or Apply refuses its key.
const TextEntry kTextEntries[] = {
    {"testDeviceIDForMobileAds", &MediationSettings::testDeviceIDForMobileAds},
    {"applicationId", &MediationSettings::applicationId},
    {"smartBannerAdUnitId", &MediationSettings::smartBannerAdUnitId},
    {"simpleBannerAdUnitId", &MediationSettings::simpleBannerAdUnitId},
    {"adaptiveBannerAdUnit", &MediationSettings::adaptiveBannerAdUnit},
    {"MediumRectAdUnitId", &MediationSettings::MediumRectAdUnitId},
    {"rewardedAdUnitId1", &MediationSettings::rewardedAdUnitId1},
    {"rewardedAdUnitId2", &MediationSettings::rewardedAdUnitId2},
    {"rewardedAdUnitId3", &MediationSettings::rewardedAdUnitId3},
    {"Interstial_ad1", &MediationSettings::Interstial_ad1},
    {"Interstial_ad2", &MediationSettings::Interstial_ad2},
    {"Interstial_ad3", &MediationSettings::Interstial_ad3},
    {"BuiltinAdsID", &MediationSettings::BuiltinAdsID},
    {"rewardedPlacementId", &MediationSettings::rewardedPlacementId},
    {"interstitialPlacementId", &MediationSettings::interstitialPlacementId},
    {"bannerPlacementId", &MediationSettings::bannerPlacementId},
    {"MediationAppId", &MediationSettings::MediationAppId},
};

}  // namespace

// Keys missing from the object leave their fields alone, so an empty object succeeds and changes
// nothing. The error pointer is written without a null check on failure and left untouched on
// success.
bool MediationSettings::Apply(const nw::Json& settings, std::string* error) {
    if (!settings.is_object()) {
        *error = "/MediationSettings: expected an object, found " + nw::DescribeJson(settings);
        return false;
    }
    // Check everything first so a bad entry leaves the table as it was.
    std::vector<std::pair<std::string*, std::string>> texts;
    // Starts from the current flag, so an object without "testMode" writes the same value back.
    bool mode = testMode;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string at = "/MediationSettings/" + it.key();
        if (it.key() == "testMode") {
            if (!it.value().is_boolean()) {
                *error = at + ": expected a bool, found " + nw::DescribeJson(it.value());
                return false;
            }
            mode = it.value().get<bool>();
            continue;
        }
        const TextEntry* entry = nullptr;
        for (const TextEntry& e : kTextEntries)
            if (e.name == it.key()) entry = &e;
        // One unknown key rejects the whole object, so a misspelt name is reported instead of
        // being skipped.
        if (!entry) {
            *error = at + ": unknown setting";
            return false;
        }
        if (!it.value().is_string()) {
            *error = at + ": expected text, found " + nw::DescribeJson(it.value());
            return false;
        }
        texts.emplace_back(entry->value, it.value().get<std::string>());
    }
    // No check follows this point, so the fields and the flag change together or not at all.
    for (auto& [field, value] : texts) *field = std::move(value);
    testMode = mode;
    return true;
}

void MediationSettings::EnsureLoaded() {
    static bool loaded = false;
    if (loaded) return;
    // Set before the work, so a missing or rejected document is not tried again and its error is
    // logged once.
    loaded = true;
    const nw::Json* doc = nw::ads::AdSettingsDocument();
    if (!doc) return;  // the reader has said why
    auto it = doc->find("MediationSettings");
    if (it == doc->end()) {
        nw::Log::Error("{}: no \"MediationSettings\" object; ads run without identifiers", nw::ads::AdSettingsPath());
        return;
    }
    std::string error;
    if (!Apply(*it, &error)) nw::Log::Error("{}: {}; ads run without identifiers", nw::ads::AdSettingsPath(), error);
}
