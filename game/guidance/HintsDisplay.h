#pragma once
// The game's hint: once asked for, an icon over the current quest target with the distance in
// whole metres, following it every physics step until the player is within 1.5 units.
#include "guidance/Indicator.h"
#include "guidance/QuestManager.h"
#include "nw/UI.h"

class HintsDisplay : public RAZUDIZ::UI::Indicators::Indicator {
    NW_COMPONENT(HintsDisplay, RAZUDIZ::UI::Indicators::Indicator)
public:
    static void Bind(nw::ClassBuilder<HintsDisplay>& b);

    // Sends "Hint Displayed!" and starts following the first quest manager's target.
    void ShowHintContent();
    bool IsShowingHint() const { return _showHint; }

    void FixedUpdate() override;

protected:
    void Awake() override;

private:
    nw::Ref<QuestManager> _questManager;
    bool _showHint = false;
    nw::Ref<nw::Image> _icon;
};
