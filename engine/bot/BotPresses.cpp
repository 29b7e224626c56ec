/*
 * Presses a button as a pointer would, by laying out the canvases afresh and hit-testing the
 * middle of its rectangle.
 */
#include "engine/bot/BotPresses.h"

#include "engine/gfx/UiLayout.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace nw::bot {

bool TapButton(const SceneObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    const auto layout = gfx::LayOutCanvases(Screen::width(), Screen::height());
    for (const gfx::UiElement& e : layout) {
        if (e.object != button) continue;
        const float x = e.rect.x + e.rect.w / 2, y = e.rect.y + e.rect.h / 2;
        Component* control = gfx::ControlAt(layout, x, y);
        // Checked before pressing, so a control lying on top is not pressed by mistake.
        if (!control || control->sceneObject() != button) return false;
        return gfx::PressAt(layout, x, y);
    }
    return false;
}

}  // namespace nw::bot
