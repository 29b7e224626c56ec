#pragma once
// Text drawn in the world, on its object's transform.
#include "nw/Color.h"
#include "nw/Component.h"

#include <string>

namespace nw {

class TextMesh : public Component {
    NW_COMPONENT(TextMesh, Component)
public:
    static void Bind(ClassBuilder<TextMesh>& b);

    std::string text;
    Color color = Color::White();
    float characterSize = 1;
    int fontSize = 0;
};

}  // namespace nw
