#include "play/bot/BotPresses.h"

#include "engine/gfx/UiLayout.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

namespace nw::bot {

Tap TapButton(const SceneObject* button, std::string* cover) {
    if (!button || !button->activeInHierarchy()) return Tap::NotShown;
    // An ad over the screen is closed with its own control first, as a player does.
    static constexpr const char* kAdClose = "/AdScreen/FullScreenAd/Close";
    if (SceneObject* close = Objects::Find(kAdClose); close && close != button && close->activeInHierarchy())
        TapButton(close, nullptr);
    const auto layout = gfx::LayOutCanvases(Screen::width(), Screen::height());
    for (const gfx::UiElement& e : layout) {
        if (e.object != button) continue;
        const float x = e.rect.x + e.rect.w / 2, y = e.rect.y + e.rect.h / 2;
        Component* control = gfx::ControlAt(layout, x, y);
        if (!control || control->sceneObject() != button) {
            if (cover) {
                // The topmost element there, as the hit-test sees it: the last laid out under the point.
                for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
                    const Image* image = it->object->GetComponent<Image>();
                    if (it->object->activeInHierarchy() && it->rect.Contains(x, y) && image && image->enabled() &&
                        image->color.a > 0) {
                        *cover = it->object->Path();
                        break;
                    }
                }
            }
            return Tap::Covered;
        }
        return gfx::PressAt(layout, x, y) ? Tap::Pressed : Tap::NoReaction;
    }
    return Tap::NotShown;
}

}  // namespace nw::bot
