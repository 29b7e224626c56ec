#pragma once
// A floor plan on a wall. Reading it draws the way from where it hangs to the place it marks, on
// the floor (MapNavigation's lines), and sets the HUD arrow pointing there from the player's eyes.
#include "guidance/Intelligent2DArrow.h"
#include "guidance/MapNavigation.h"
#include "nw/Component.h"
#include "nw/Transform.h"

class WallMap : public nw::Component {
    NW_COMPONENT(WallMap, nw::Component)
public:
    static void Bind(nw::ClassBuilder<WallMap>& b);

    nw::Ref<MapNavigation> route;
    nw::Ref<nw::Transform> here;         // the floor in front of the map
    nw::Ref<nw::Transform> destination;  // what the map marks
    nw::Ref<Intelligent2DArrow> arrow;   // optional: switched on, measuring from the main camera

    void Read();
};
