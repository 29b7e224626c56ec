#pragma once
// The bot's finger on the screen: a press goes down and up at the middle of a button's rectangle
// as the canvases lay it out, and reaches whatever the screen's hit-testing finds there, as a
// player's tap does. A covered or hidden button is not pressed.
#include <string_view>

namespace nw {
class SceneObject;
}

namespace nw::bot {

// Taps the button on the object; false when it is not on the screen, something else covers its
// middle or it did not react.
bool TapButton(const SceneObject* button);

}  // namespace nw::bot
