#pragma once
// The bot's finger on the screen: a press goes down and up at the middle of a button's rectangle
// as the canvases lay it out, and reaches whatever the screen's hit-testing finds there, as a
// player's tap does. A covered or hidden button is not pressed.
#include <string>

namespace nw {
class SceneObject;
}

namespace nw::bot {

enum class Tap { Pressed, NotShown, Covered, NoReaction };

// Taps the button on the object. When something else takes the tap at its middle, `cover` (if
// given) is set to that element's path.
Tap TapButton(const SceneObject* button, std::string* cover = nullptr);

}  // namespace nw::bot
