#pragma once
// Scrolls the main texture of its object's surface at a steady velocity, in game time, so it
// stands still while the game is paused. The offset is never wrapped: the texture repeats.
#include "nw/Component.h"
#include "nw/MeshRenderer.h"
#include "nw/Vector.h"

class TextureUVOffset : public nw::Component {
    NW_COMPONENT(TextureUVOffset, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TextureUVOffset>& b);

    nw::Vector2 scrollOfset{0, 0};  // texture units per second
    nw::Ref<nw::MeshRenderer> renderer;  // the one on this object, from the start

    nw::Vector2 currentOffset() const { return offset; }

    void Start() override;
    void Update() override;

private:
    nw::Vector2 offset{0, 0};
    float speed = 1;
};
