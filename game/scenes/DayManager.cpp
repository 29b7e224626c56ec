/*
 * Reads playerHP from the first killer clown found and writes it once to the label, or logs an
 * error when either is missing.
 */
#include "scenes/DayManager.h"

#include "enemies/KillerClown.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/UI.h"

#include <string>

NW_REGISTER(DayManager)

void DayManager::OnEnable() {
    auto* label = GetComponent<nw::Text>();
    auto* clown = nw::Objects::FindObjectOfType<KillerClown>();
    if (!label || !clown) {
        nw::Log::Error("DayManager on \"{}\": needs a text label and a killer clown in the scene", sceneObject()->name());
        return;
    }
    label->SetText(std::to_string(clown->playerHP));
}
