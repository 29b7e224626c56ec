#pragma once
// Effects that change how a UI graphic (an image or a text label) on the same object is drawn.
#include "nw/Color.h"
#include "nw/Component.h"
#include "nw/Vector.h"

namespace nw {

// Draws the graphic's outline in effectColor, effectDistance pixels around it.
class Outline : public Component {
    NW_COMPONENT(Outline, Component)
public:
    static void Bind(ClassBuilder<Outline>& b);

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace nw
