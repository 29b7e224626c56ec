/*
 * Binds the text and its appearance, so scene data can set them by name.
 */
#include "nw/TextMesh.h"

namespace nw {

void TextMesh::Bind(ClassBuilder<TextMesh>& b) {
    b.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize);
}
NW_REGISTER(TextMesh)

}  // namespace nw
