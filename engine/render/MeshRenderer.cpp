/*
 * Binds what a mesh renderer draws and how, so scene data can set these fields by name.
 */
#include "nw/MeshRenderer.h"

namespace nw {

void MeshRenderer::Bind(ClassBuilder<MeshRenderer>& b) {
    b.Field("mesh", &MeshRenderer::mesh)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows);
}
NW_REGISTER(MeshRenderer)

}  // namespace nw
