#pragma once
// What the player's device has, as far as the game needs to know before the first event.
namespace nw::os {

// The screen takes fingers (a phone, a tablet, a touch monitor): the touch kit draws its controls
// from the first frame instead of after the first finger.
bool HasTouchScreen();

}  // namespace nw::os
