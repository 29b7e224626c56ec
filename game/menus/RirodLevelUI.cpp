/*
 * Binds one button to one level record and redraws it from that record. On enable it subscribes to
 * the Button on its own object, takes its level index from the parent's position, then draws. A
 * click goes the other way: through the ad driver first, then to the scene's RirodLevelSelection
 * with levelDataIndex. SetLevelData only stores its arguments, so a caller must follow it with
 * UpdateUI for the change to show.
 */
#include "menus/RirodLevelUI.h"

#include "ads/CustomAdmanager.h"
#include "menus/RirodLevelSelection.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <string>

using RAZUDIZ::LevelManagement::LevelData;

void RirodLevelUI::Bind(nw::ClassBuilder<RirodLevelUI>& b) {
    b.Field("levelDataIndex", &RirodLevelUI::levelDataIndex)
        .Field("text", &RirodLevelUI::text)
        .Property("HasLevelData", &RirodLevelUI::HasLevelData)
        .Method("UpdateUI", &RirodLevelUI::UpdateUI)
        .Method("OnLevelClicked", &RirodLevelUI::OnLevelClicked);
}
NW_REGISTER(RirodLevelUI)

void RirodLevelUI::OnEnable() {
    if (nw::Button* button = GetComponent<nw::Button>()) {
        clickButton_ = button;
        clickListener_ = button->onClick.AddListener(this, [this] { OnLevelClicked(); });
    } else {
        nw::Log::Error("RirodLevelUI on \"{}\": no Button on the object", sceneObject()->Path());
    }
    // At the scene root the position is -1, and levelDataIndex keeps the value it already had.
    if (int position = ParentPosition(); position >= 0) levelDataIndex = position;
    UpdateUI();
}

// Undoes the subscription made in OnEnable. Without this, a button shown twice would carry two
// handlers, and one click would ask for two ads.
void RirodLevelUI::OnDisable() {
    if (nw::Button* button = clickButton_.Get()) button->onClick.RemoveListener(clickListener_);
    clickButton_.Reset();
    clickListener_ = 0;
}

int RirodLevelUI::ParentPosition() const {
    const nw::Transform* parent = transform().parent();
    if (!parent) {
        nw::Log::Error("RirodLevelUI on \"{}\": the button needs a parent whose position is its level",
                       sceneObject()->Path());
        return -1;
    }
    return parent->GetSiblingIndex();
}

void RirodLevelUI::SetLevelData(LevelData* data, int index) {
    levelData = data;
    levelDataIndex = index;
}

void RirodLevelUI::UpdateUI() {
    if (!levelData) return;
    if (text) {
        // Positions count from 0 and labels from 1: under the third sibling the position is 2 and
        // the text reads "3".
        if (int position = ParentPosition(); position >= 0) text->SetText(std::to_string(position + 1));
    }
    const bool unlocked = levelData->isUnlocked;
    if (nw::Button* button = GetComponent<nw::Button>()) button->interactable = unlocked;
    if (nw::Transform* lock = transform().Find("Lock")) lock->sceneObject()->SetActive(!unlocked);
}

void RirodLevelUI::OnLevelClicked() {
    // The ad comes first, on every click; the load request does not wait for it.
    if (CustomAdmanager* ads = CustomAdmanager::instance.Get()) ads->ShowAvailable_ad();
    // A non-interactable button is not the only gate: OnLevelClicked is also a bound method and
    // can be called directly, so the lock is tested again here.
    if (!levelData || !levelData->isUnlocked) return;
    if (auto* selection = nw::Objects::FindObjectOfType<RirodLevelSelection>())
        selection->SetCurrentLevelIndex(levelDataIndex);
    else
        nw::Log::Error("RirodLevelUI on \"{}\": no RirodLevelSelection in the scene", sceneObject()->Path());
}
