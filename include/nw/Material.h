#pragma once
// How a surface looks, and the named properties a shader reads. A material is a value: each
// renderer holds its own, and effects hold theirs.
#include "nw/Class.h"
#include "nw/Color.h"
#include "nw/RenderTexture.h"
#include "nw/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace nw {

// Property identifiers: one number per name, the same for the whole run.
namespace Shader {
int PropertyToID(std::string_view name);
// "" for numbers never handed out.
const std::string& PropertyName(int id);
}  // namespace Shader

// `texture` names a procedural pattern ("concrete", "tiles", "wood", "metal", "wallpaper",
// "fabric", "skin", "noise", "checker") or a PNG under the content folder ("textures/x.png");
// empty draws the plain colour. Boxes and planes map the texture by the surface's size in metres
// (textureScale repeats per metre), other meshes once around. A render texture set as the main
// texture ("_MainTex") is shown in place of `texture`. `shader` names a full-screen shader of the
// engine's ("MobileBloom") for materials that effects blit through; surfaces leave it empty.
struct Material {
    NW_STRUCT(Material)
    static void Bind(ClassBuilder<Material>& b);

    Color color = Color::White();
    Color emission = Color::Black();  // light of its own, unaffected by lights and darkness
    std::string texture;
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};  // the "_MainTex" offset
    std::string shader;
    std::shared_ptr<RenderTexture> mainTexture;

    // Offsets of the named textures; "_MainTex" is textureOffset. Unknown names read (0, 0).
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view name) const;

    // Unset floats read 0; unset textures read null. "_MainTex" is mainTexture.
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    bool HasFloat(int id) const { return floats_.contains(id); }
    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<RenderTexture> texture);
    std::shared_ptr<RenderTexture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<RenderTexture> GetTexture(int id) const;

    const std::map<int, float>& floats() const { return floats_; }

private:
    std::map<int, float> floats_;
    std::map<int, std::shared_ptr<RenderTexture>> textures_;
    std::map<int, Vector2> offsets_;
};

}  // namespace nw
