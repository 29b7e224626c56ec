#pragma once
// The renderer's GL state and its passes, shared by the files that draw them: Renderer.cpp
// (resources and the frame's order), SceneGather.cpp, CameraPass.cpp, PostPasses.cpp, UiPass.cpp.
#include "engine/gfx/BloomShader.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/GlObjects.h"
#include "engine/gfx/Mat4.h"
#include "engine/gfx/RenderStages.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Shaders.h"
#include "engine/gfx/UiAtlas.h"
#include "engine/gfx/WorldOverlay.h"
#include "engine/render/BlitBackend.h"
#include "nw/ImageEffect.h"
#include "nw/MeshRenderer.h"
#include "nw/Rendering.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nw::gfx {

struct SceneUniforms {
    GLint model, viewProj, normalMat, size, uvMode, uvST, color, emission, tex, ambient, eye, fogColor,
        fogDensity, lightPos, lightColor, lightDir, shadowMatrix, shadowLight, shadowMap, viewport;
};

struct LightData {
    std::array<float, 4 * shaders::kMaxLights> pos{}, color{}, dir{};
    int count = 0;
    int shadowIndex = -1;
    const Light* shadowLight = nullptr;
};

struct DrawItem {
    const MeshRenderer* renderer;
    Mat4 model;
    std::array<float, 9> normal;
    Vector3 size;
    Vector3 boundsMin, boundsMax;  // world-space box around the mesh
};

// What the quality level asks of this frame.
struct FrameSettings {
    int quality = 2;
    bool shadows = true;
    int maxLights = shaders::kMaxLights;
    int shadowMapSize = 512;
    bool effects = true;
};

// One camera's view into a framebuffer of w x h pixels; clearColour also clears the picture.
// The vignette darkens the screen's corners only, not pictures drawn into textures.
struct CameraView {
    Camera* camera;
    GLuint fbo;
    int width, height;
    bool clearColour;
    float vignette;
};

// The scene program for one light count, with or without the shadow map, for one kind of texture.
struct SceneProgram {
    GLuint program = 0;
    SceneUniforms u{};
    int cameraSerial = -1;  // the camera whose uniforms it holds
};

// The bloom's last pass, held back so that it is added where it lights the picture only, or
// folded into the upscale.
struct PendingBloom {
    GLuint texture = 0;
    float amount = 0;
};

struct Renderer::Impl : BlitBackend {
    GLuint idProgram = 0, depthProgram = 0, upscaleProgram = 0, uiProgram = 0, overlayProgram = 0,
           upscaleBloomProgram = 0, bloomMaskProgram = 0, bloomTilesProgram = 0;
    std::array<GLuint, shaders::kBloomPasses> bloomPrograms{};
    GLuint sceneVertexShader = 0;  // kept for the scene program's variants, made on first use
    std::array<SceneProgram, 2 * (shaders::kMaxLights + 1) * shaders::kSceneTextureKinds> scenePrograms{};
    int cameraSerial = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    std::vector<OverlayVertex> overlay;
    std::map<uint64_t, Target> images;  // render textures' GPU images, by texture id
    std::shared_ptr<RenderTexture> cameraImage;  // what a camera with effects draws before them
    std::array<GpuMesh, 6> meshes{};
    GLuint emptyVao = 0, uiVao = 0, uiVbo = 0;
    // The picture: the scene is drawn into frameImage below the output's size, else straight
    // into the output; both are render textures so that image effects can read them.
    std::shared_ptr<RenderTexture> frameImage, outputImage;
    Target* output = nullptr;  // outputImage's GPU image
    Target ids, bloomMask;
    uint64_t inPlaceSource = 0;         // the picture the effects are reading, added to in place
    std::map<uint64_t, uint64_t> aliases;  // a texture whose picture is another's
    PendingBloom pendingBloom;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    std::unique_ptr<Font> font;
    GLuint fontTex = 0;
    std::map<std::string, GLuint> textures;  // by material texture name; 0: cannot be had
    UiAtlas uiAtlas;                         // the font and the sprites, for the 2D pass
    std::vector<GLuint> spriteIds{0};        // UI textures by sprite id; 0 is the font in the atlas
    std::vector<UvRect> spriteRects{UvRect{}};  // where each sprite's picture lies in its texture
    std::map<std::string, int> spriteIndex;
    std::set<std::string> warned;
    std::vector<DrawItem> items;
    bool timeStages = false;
    DrawnContent* capture = nullptr;  // the frame being recorded for an anchor, if any

    // Resources (Renderer.cpp).
    GLuint Texture(const std::string& name);
    int Sprite(const std::string& name);
    Target& Image(const RenderTexture& t);  // made (or remade at a new size) on use
    Target& ImageRead(const RenderTexture& t);  // the picture it holds, following aliases
    // Compiled on first use.
    SceneProgram* Scene(int lights, bool shadows, shaders::SceneTexture texture, std::string* error = nullptr);
    void DropReleasedImages();

    // What is drawn (SceneGather.cpp).
    void Gather();
    LightData Lights(Vector3 eye, int maxLights, bool shadowsWanted);

    // One camera's passes (CameraPass.cpp).
    void DrawCamera(const CameraView& view, const FrameSettings& settings, FrameStats& stats, StageClock& clock);
    Mat4 ShadowMatrix(const Light& l) const;
    void DrawShadowMap(const Mat4& lightViewProj, int size);

    // Full-screen passes (PostPasses.cpp).
    void Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
              int pass) override;
    void DrawScreenCameraWithEffects(const CameraView& view, const std::vector<ImageEffect*>& effects,
                                     const FrameSettings& settings, FrameStats& stats, StageClock& clock);
    // The effects over the picture already drawn into `picture`'s image.
    void ApplyEffectsInPlace(const std::shared_ptr<RenderTexture>& picture, const std::vector<ImageEffect*>& effects);
    void FlushPendingBloom();
    void Upscale(int width, int height, bool filtered);

    // What a frame drew, for an anchor (FrameCapture.cpp).
    static constexpr int kCapturedFloats = 8;  // per scene vertex
    void CaptureView(const Mat4& viewProj, const LightData& lights);
    void CaptureSurface(const DrawItem& it, int lights, bool shadowed, bool textured);
    void CaptureShadowCasters(const Mat4& lightViewProj);

    // The canvases (UiPass.cpp).
    void DrawUi(int width, int height, std::vector<UiElement>& layout, FrameStats& stats);
};

}  // namespace nw::gfx
