/*
 * Gives shader property names integer ids and stores a material's values under them. The main
 * texture and its offset are kept in members of their own, so the setters and getters divert that
 * one name there and use the id maps for the rest. Reading a value that was not set gives a zero
 * or null default.
 */
#include "nw/Material.h"

#include <unordered_map>
#include <vector>

namespace nw {

namespace {
constexpr std::string_view kMainTex = "_MainTex";

struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // 0 is never handed out
};
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}
}  // namespace

// The next id is the size of names, so the first name gets 1 and a known name gets its old id
// back. Ids follow the order of first use in this run, so do not save them.
int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Properties();
    auto [it, added] = t.ids.try_emplace(std::string(name), static_cast<int>(t.names.size()));
    if (added) t.names.emplace_back(name);
    return it->second;
}

// An id that was not handed out gives slot 0. The reference holds only until a new name is added,
// which may move the strings.
const std::string& Shader::PropertyName(int id) {
    const PropertyTable& t = Properties();
    return id > 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : t.names[0];
}

void Material::Bind(ClassBuilder<Material>& b) {
    b.Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("texture", &Material::texture)
        .Field("textureScale", &Material::textureScale)
        .Field("textureOffset", &Material::textureOffset)
        .Field("shader", &Material::shader);
}
NW_REGISTER(Material)

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    if (name == kMainTex)
        textureOffset = offset;
    else
        offsets_[Shader::PropertyToID(name)] = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    if (name == kMainTex) return textureOffset;
    auto it = offsets_.find(Shader::PropertyToID(name));
    return it == offsets_.end() ? Vector2{0, 0} : it->second;
}

void Material::SetFloat(int id, float value) { floats_[id] = value; }

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(int id, std::shared_ptr<RenderTexture> texture) {
    // Compared by name, because the main texture's id depends on when it was first asked for.
    if (Shader::PropertyName(id) == kMainTex)
        mainTexture = std::move(texture);
    else
        textures_[id] = std::move(texture);
}

std::shared_ptr<RenderTexture> Material::GetTexture(int id) const {
    if (Shader::PropertyName(id) == kMainTex) return mainTexture;
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace nw
