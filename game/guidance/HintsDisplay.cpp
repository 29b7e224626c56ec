/*
 * Shows a hint marker over the quest target. ShowHintContent finds the quest manager and raises
 * _showHint; FixedUpdate then places the marker through the inherited Indicator methods until the
 * player is close, which lowers the flag.
 */
#include "guidance/HintsDisplay.h"

#include "guidance/RoundedDistance.h"
#include "nw/Analytics.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"

void HintsDisplay::Bind(nw::ClassBuilder<HintsDisplay>& b) {
    b.Property("_showHint", &HintsDisplay::IsShowingHint).Method("ShowHintContent", &HintsDisplay::ShowHintContent);
}
NW_REGISTER(HintsDisplay)

void HintsDisplay::Awake() {
    Indicator::Awake();
    _icon = GetComponent<nw::Image>();
}

void HintsDisplay::ShowHintContent() {
    nw::Analytics::CustomEvent("Hint Displayed!");
    _questManager = nw::Objects::FindObjectOfType<QuestManager>(true);
    // Without a manager the icon and flag stay as they were, though the event has already been
    // sent.
    if (!_questManager) return;
    if (_icon) _icon->SetEnabled(true);
    _showHint = true;
}

void HintsDisplay::FixedUpdate() {
    if (!_showHint || !_questManager) return;
    // Read anew each step, so the marker moves on when the quest target changes.
    nw::Transform* target = _questManager->currentQuestPosition.Get();
    if (!target) return;
    nw::SceneObject* player = nw::fps::Kit().playerObject();
    if (!player) return;
    const int d = guidance::RoundedDistance(nw::Vector3::Distance(player->transform().position(), target->position()));
    SetIndicatorPosition(target->position());
    SetInfoText(std::to_string(d));
    if (d <= 1) {
        if (_icon) _icon->SetEnabled(false);
        SetInfoText("");
        // Ends the following; another ShowHintContent call is needed to bring the hint back.
        _showHint = false;
    }
}
