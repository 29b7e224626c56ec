#include "platform/MeshRenderer.h"

namespace nw {

void Material::Bind(ClassBuilder<Material>& b) {
    b.Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("texture", &Material::texture)
        .Field("textureScale", &Material::textureScale)
        .Field("textureOffset", &Material::textureOffset);
}
NW_REGISTER(Material)

void MeshRenderer::Bind(ClassBuilder<MeshRenderer>& b) {
    b.Field("mesh", &MeshRenderer::mesh)
        .Field("center", &MeshRenderer::center)
        .Field("size", &MeshRenderer::size)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows);
}
NW_REGISTER(MeshRenderer)

}  // namespace nw
