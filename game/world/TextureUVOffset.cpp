/*
 * Finds the renderer at start, then each frame advances the offset and writes it to the material.
 */
#include "world/TextureUVOffset.h"

#include "nw/Time.h"

void TextureUVOffset::Bind(nw::ClassBuilder<TextureUVOffset>& b) {
    b.Field("scrollOfset", &TextureUVOffset::scrollOfset)
        .Field("renderer", &TextureUVOffset::renderer)
        .Field("offset", &TextureUVOffset::offset)
        .Field("speed", &TextureUVOffset::speed);
}
NW_REGISTER(TextureUVOffset)

void TextureUVOffset::Start() { renderer = GetComponent<nw::MeshRenderer>(); }

void TextureUVOffset::Update() {
    // A scroll of 0.5 at speed 2 moves one texture unit a second, whatever the frame rate.
    offset += scrollOfset * speed * nw::Time::deltaTime();
    if (nw::MeshRenderer* r = renderer.Get()) r->material.SetTextureOffset("_MainTex", offset);
}
