/*
 * Reads the stored difficulty whenever the component is enabled, taking 0 for a missing entry, and
 * deactivates the listed objects at values up to 1. Empty entries in the list are skipped.
 */
#include "menus/BabyModeManager.h"

#include "nw/PreferenceStore.h"
#include "persistence/GMKeys.h"

void BabyModeManager::Bind(nw::ClassBuilder<BabyModeManager>& b) {
    b.Field("nonBabyModeObjects", &BabyModeManager::nonBabyModeObjects)
        .Method<int>("SetNonBabyModeObjStatus", &BabyModeManager::SetNonBabyModeObjStatus);
}
NW_REGISTER(BabyModeManager)

void BabyModeManager::OnEnable() { SetNonBabyModeObjStatus(nw::Prefs().GetInt(RAZUDIZ::DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY, 0)); }

void BabyModeManager::SetNonBabyModeObjStatus(int level) {
    if (level > 1) return;
    for (auto& obj : nonBabyModeObjects)
        if (obj) obj->SetActive(false);
}
