/*
 * Owns the GL resources that the renderer's passes share and sets the order in which a frame runs
 * them. Create builds the programs, meshes, atlas and vertex layouts; RenderFrame gathers the
 * scene once, draws the cameras that have target textures, then the screen's, and ends with the
 * bloom or upscale and the canvases. The result stays in the output image, which gives ReadPixels
 * and Present their pixels and ObjectAt its size, so before the first frame they have nothing to
 * work on. Textures, sprites and scene programs are made when first asked for and then kept. The
 * GL calls need the context current, in the destructor too.
 */
#include "engine/gfx/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/gfx/BloomShader.h"
#include "engine/gfx/RendererImpl.h"
#include "engine/gfx/ViewMath.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/RenderTextureDrops.h"
#include "nw/ImageEffect.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nw::gfx {

float ResolutionScale(int qualityLevel) { return render::QualityLevelAt(qualityLevel).resolutionScale; }

// Tries the names already seen, then a generated pattern, then an image in the content folder,
// which without an engine is the relative path "content". A result of 0 means that no picture
// could be had.
GLuint Renderer::Impl::Texture(const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    Pixels p = ProceduralTexture(name);
    std::string error;
    if (!p) {
        const Engine* e = Engine::CurrentOrNull();
        p = LoadContentImage(e ? e->options().contentDir : std::filesystem::path("content"), name, &error);
    }
    GLuint t = p ? UploadTexture(p, true) : 0;
    if (!t && warned.insert(name).second)
        Log::Warning("renderer: texture \"{}\" is neither a pattern nor a readable image: {}", name, error);
    // A failure is stored as 0 too, so a missing file is not read again at each use. A file that
    // turns up later is therefore not noticed by this lookup.
    textures[name] = t;
    return t;
}

// Gives an index into spriteIds and spriteRects, which must grow together so that one index fits
// both. Index 0, the atlas entry that Create fills in, also answers for pictures that could not be
// loaded, and that answer is remembered like the others.
int Renderer::Impl::Sprite(const std::string& name) {
    auto it = spriteIndex.find(name);
    if (it != spriteIndex.end()) return it->second;
    // Sprite names without a picture of their own (the game's icon names) draw as plain fills.
    int id = 0;
    if (IsProceduralTexture(name) || name.ends_with(".png")) {
        // In the atlas where it fits, so that the canvases draw in one batch; else on its own.
        UvRect where;
        GLuint t = 0;
        // A name without a pattern, or a pattern that the atlas turns away, gets a texture of its
        // own through Texture.
        if (Pixels p = ProceduralTexture(name); p && uiAtlas.Add(p, &where))
            t = uiAtlas.texture();
        else
            t = Texture(name);
        if (t) {
            spriteIds.push_back(t);
            spriteRects.push_back(where);
            id = static_cast<int>(spriteIds.size()) - 1;
        }
    }
    spriteIndex[name] = id;
    return id;
}

// The variants lie in one flat array: light count first, then shadows off or on, then the texture
// kind. With K kinds, 3 lights with shadows start at (3 * 2 + 1) * K = 7K. Clamping the light
// count keeps the index inside the array, whose size is 2 * (kMaxLights + 1) * K.
SceneProgram* Renderer::Impl::Scene(int lights, bool shadows, shaders::SceneTexture texture, std::string* error) {
    lights = std::clamp(lights, 0, shaders::kMaxLights);
    const int kind = static_cast<int>(texture);
    SceneProgram& p =
        scenePrograms[static_cast<size_t>((lights * 2 + (shadows ? 1 : 0)) * shaders::kSceneTextureKinds + kind)];
    if (p.program) return &p;
    std::string why;
    p.program = LinkProgram(sceneVertexShader, shaders::SceneFragmentSource(lights, shadows, texture).c_str(), &why);
    // The slot keeps program 0 after a failed link, so a later call links again; the warned set
    // holds the log to one line for all the variants.
    if (!p.program) {
        if (error) *error = why;
        if (warned.insert("scene program").second) Log::Error("renderer: {}; meshes are not drawn", why);
        return nullptr;
    }
    auto u = [&p](const char* name) { return glGetUniformLocation(p.program, name); };
    // Filled by position, so the names must stand in the order of SceneUniforms' fields. They are
    // all GLint, so a swapped pair would still compile and send values to the wrong uniform.
    p.u = {u("uModel"),        u("uViewProj"),    u("uNormalMat"),  u("uSize"),     u("uUvMode"),     u("uUvST"),
           u("uColor"),        u("uEmission"),    u("uTex"),        u("uAmbient"),    u("uEye"),
           u("uFogColor"),     u("uFogDensity"),  u("uLightPos"), u("uLightColor"), u("uLightDir"),
           u("uShadowMatrix"), u("uShadowLight"), u("uShadowMap"),  u("uViewport")};
    return &p;
}

// Follows a single alias step, and takes the aliased image as it stands, without the size check
// that Image makes.
Target& Renderer::Impl::ImageRead(const RenderTexture& t) {
    auto alias = aliases.find(t.id());
    if (alias == aliases.end()) return Image(t);
    return images[alias->second];
}

// The reference points into a std::map, so it stays valid while other images are added;
// RenderFrame and g.output rely on that. It ends when DropReleasedImages erases the entry.
Target& Renderer::Impl::Image(const RenderTexture& t) {
    Target& target = images[t.id()];
    target.Ensure(t.width(), t.height(), t.depth() > 0, true);
    return target;
}

void Renderer::Impl::DropReleasedImages() {
    for (uint64_t id : TakeDroppedRenderTextures()) {
        auto it = images.find(id);
        if (it == images.end()) continue;
        it->second.Release();
        images.erase(it);
    }
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Also runs on a half-built renderer when Create fails, so handles may still be 0; GL ignores 0 in
// these delete calls. The blit backend is unset first, since it points at the Impl about to go.
Renderer::~Renderer() {
    Impl& g = *impl_;
    SetBlitBackend(nullptr);
    for (auto& [id, t] : g.images) t.Release();
    for (GLuint p : {g.idProgram, g.depthProgram, g.upscaleProgram, g.uiProgram, g.overlayProgram,
                     g.upscaleBloomProgram, g.bloomMaskProgram, g.bloomTilesProgram})
        if (p) glDeleteProgram(p);
    for (GLuint p : g.bloomPrograms)
        if (p) glDeleteProgram(p);
    for (SceneProgram& p : g.scenePrograms)
        if (p.program) glDeleteProgram(p.program);
    if (g.sceneVertexShader) glDeleteShader(g.sceneVertexShader);
    for (GpuMesh& m : g.meshes) ReleaseMesh(m);
    for (auto& [name, t] : g.textures)
        if (t) glDeleteTextures(1, &t);
    if (g.fontTex) glDeleteTextures(1, &g.fontTex);
    g.uiAtlas.Release();
    if (g.shadowTex) glDeleteTextures(1, &g.shadowTex);
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo);
    glDeleteBuffers(1, &g.uiVbo);
    glDeleteBuffers(1, &g.overlayVbo);
    glDeleteVertexArrays(1, &g.overlayVao);
    glDeleteVertexArrays(1, &g.uiVao);
    glDeleteVertexArrays(1, &g.emptyVao);
    g.ids.Release();
    g.bloomMask.Release();
}

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& g = *r->impl_;
    // Each shader is compiled once, however many programs share it.
    struct Vertex {
        const char* source;
        GLuint shader = 0;
    };
    // Linked holds these by reference and reads the shader handle at link time, so they must be
    // compiled before the loop over the programs.
    Vertex id{shaders::kIdVertex}, fullScreen{shaders::kUpscaleVertex}, ui{shaders::kUiVertex},
        overlay{shaders::kOverlayVertex}, tiles{shaders::kBloomTilesVertex};
    bool compiled = (g.sceneVertexShader = CompileShader(GL_VERTEX_SHADER, shaders::kSceneVertex, error)) != 0;
    // Once one step fails, `compiled` stays false and the later steps are skipped, so `error`
    // keeps the message of the first failure.
    for (Vertex* v : {&id, &fullScreen, &ui, &overlay, &tiles})
        if (compiled) compiled = (v->shader = CompileShader(GL_VERTEX_SHADER, v->source, error)) != 0;
    // The richest scene variant now, so that a fault in the scene shader shows at once; the
    // others as the frames need them.
    compiled = compiled && g.Scene(shaders::kMaxLights, true, shaders::SceneTexture::Picture, error);
    struct Linked {
        GLuint* program;
        const Vertex& vertex;
        const char* fragment;
    };
    const Linked programs[] = {{&g.idProgram, id, shaders::kIdFragment},
                               {&g.depthProgram, id, shaders::kDepthFragment},
                               {&g.upscaleProgram, fullScreen, shaders::kUpscaleFragment},
                               {&g.upscaleBloomProgram, fullScreen, shaders::kUpscaleBloomFragment},
                               {&g.uiProgram, ui, shaders::kUiFragment},
                               {&g.bloomMaskProgram, fullScreen, shaders::kBloomMaskFragment},
                               {&g.bloomTilesProgram, tiles, shaders::kBloomTilesFragment},
                               {&g.overlayProgram, overlay, shaders::kOverlayFragment}};
    for (const Linked& l : programs)
        if (compiled) compiled = (*l.program = LinkProgram(l.vertex.shader, l.fragment, error)) != 0;
    for (int pass = 0; pass < shaders::kBloomPasses && compiled; ++pass)
        compiled = (g.bloomPrograms[static_cast<size_t>(pass)] =
                        LinkProgram(fullScreen.shader, shaders::BloomFragmentSource(pass).c_str(), error)) != 0;
    // GL keeps an attached shader alive until its programs let go of it, so the linked programs go
    // on working. The scene's vertex shader is not in this list, because Scene links further
    // variants with it during play.
    for (Vertex* v : {&id, &fullScreen, &ui, &overlay, &tiles})
        if (v->shader) glDeleteShader(v->shader);
    if (!compiled) return nullptr;
    SetBlitBackend(&g);

    // A mesh's place in the array is its PrimitiveType value; ObjectAt finds the mesh to draw by
    // that same number.
    for (int i = 0; i < 6; ++i)
        g.meshes[static_cast<size_t>(i)] = UploadMesh(BuildPrimitive(static_cast<PrimitiveType>(i)));
    glGenVertexArrays(1, &g.emptyVao);

    std::string fontError;
    g.font = Font::LoadDefault(&fontError);
    if (g.font) {
        Pixels atlas{g.font->atlasSize(), g.font->atlasSize(), g.font->atlasRgba()};
        g.fontTex = UploadTexture(atlas, false);
        g.uiAtlas.Create(atlas);
    } else {
        // Text is not drawn, but images and controls still are (their fills use a white texel).
        Log::Warning("renderer: {}; text is not drawn", fontError);
        Pixels white{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
        g.fontTex = UploadTexture(white, false);
        g.uiAtlas.Create(white);
    }
    // Sprite 0 can be set only now that the atlas exists; until here both vectors held a
    // placeholder in that place.
    g.spriteIds[0] = g.uiAtlas.texture();
    g.spriteRects[0] = g.uiAtlas.font();
    glGenVertexArrays(1, &g.uiVao);
    glBindVertexArray(g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glEnableVertexAttribArray(0);
    // A canvas vertex is 8 floats, 32 bytes: position at byte 0, texture coordinates at 8, colour
    // at 16. Each pointer call also records the buffer bound at that moment, so uiVbo must be
    // bound before it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glGenVertexArrays(1, &g.overlayVao);
    glBindVertexArray(g.overlayVao);
    glGenBuffers(1, &g.overlayVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
    constexpr GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, r)));
    // Unbinding keeps later attribute calls from changing the overlay's layout.
    glBindVertexArray(0);
    return r;
}

void Renderer::TimeStages(bool on) { impl_->timeStages = on; }

// The pointer is kept, not the content, so the caller's object must outlive the next RenderFrame,
// which lets go of it at its end. Null cancels a capture that was asked for.
void Renderer::CaptureNextFrame(DrawnContent* content) {
    if (content) *content = {};
    impl_->capture = content;
}

namespace {

// The enabled cameras, lowest depth first.
std::vector<Camera*> ActiveCameras() {
    std::vector<Camera*> cameras;
    for (Camera* c : Objects::FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were found and do not trade
    // places through the sort.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

std::vector<ImageEffect*> ActiveEffects(const Camera& cam) {
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : cam.GetSceneObject().GetComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) effects.push_back(e);
    return effects;
}

}  // namespace

// The picture's render texture at a size, made anew when the size changes.
static void EnsureImage(std::shared_ptr<RenderTexture>& image, int w, int h, int depth) {
    // Depth counts as well as size: when the quality level moves between scaled and full
    // resolution, the output gains or loses its depth buffer and must be remade even at the same
    // size.
    if (!image || image->width() != w || image->height() != h || image->depth() != depth)
        image = std::make_shared<RenderTexture>(w, h, depth);
}

void Renderer::RenderFrame(int width, int height) {
    Impl& g = *impl_;
    stats_ = {};
    StageClock clock(g.timeStages, &stats_.stageMs);
    clock.Enter(RenderStage::Gather);
    width = std::max(width, 1), height = std::max(height, 1);
    const render::QualityLevel& level = render::QualityLevelAt(QualitySettings::GetQualityLevel());
    FrameSettings settings;
    settings.quality = QualitySettings::GetQualityLevel();
    settings.shadows = QualitySettings::shadows() && level.shadowMapSize > 0;
    settings.shadowMapSize = level.shadowMapSize;
    settings.maxLights = std::min(shaders::kMaxLights, level.lights);
    settings.effects = level.effects;
    // At a scale of 0.75, 1280 x 720 gives 960 x 540. A tiny output could round to 0, hence the
    // floor of 1.
    const int rw = std::max(1, static_cast<int>(std::lround(width * level.resolutionScale)));
    const int rh = std::max(1, static_cast<int>(std::lround(height * level.resolutionScale)));
    // At full resolution the scene goes straight into the output; below it, into a smaller
    // picture that is then scaled up.
    const bool scaled = rw != width || rh != height;
    // Comes before the images are fetched below, so no reference taken for this frame can be to an
    // erased entry.
    g.DropReleasedImages();
    EnsureImage(g.outputImage, width, height, scaled ? 0 : 24);
    g.output = &g.Image(*g.outputImage);
    if (scaled) EnsureImage(g.frameImage, rw, rh, 24);
    const std::shared_ptr<RenderTexture>& picture = scaled ? g.frameImage : g.outputImage;
    const Target& sceneTarget = g.Image(*picture);
    stats_.renderWidth = rw, stats_.renderHeight = rh;
    if (g.capture) {
        *g.capture = {};
        g.capture->renderWidth = rw, g.capture->renderHeight = rh;
        g.capture->outputWidth = width, g.capture->outputHeight = height;
        g.capture->shadowMapSize = settings.shadowMapSize;
        g.capture->filteredUpscale = level.filteredUpscale;
    }

    const std::vector<Camera*> cameras = ActiveCameras();
    stats_.cameras = static_cast<int>(cameras.size());
    g.Gather();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glViewport(0, 0, rw, rh);
    glDisable(GL_BLEND);
    // A depth clear writes nothing while the depth mask is off, so it is turned on before any
    // clear.
    glDepthMask(GL_TRUE);
    // Else the first camera that draws to the screen clears.
    if (std::none_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; })) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Cameras that draw into textures go first, so the screen's cameras see their pictures.
    for (Camera* cam : cameras) {
        if (!cam->targetTexture) continue;
        const RenderTexture& t = *cam->targetTexture;
        g.DrawCamera({cam, g.Image(t).fbo, t.width(), t.height(), true, 0}, settings, stats_, clock);
    }
    std::vector<Camera*> screen;
    for (Camera* cam : cameras)
        if (!cam->targetTexture) screen.push_back(cam);
    for (size_t i = 0; i < screen.size(); ++i) {
        // Only the first screen camera clears the colour; those after it draw over what is there.
        const CameraView view{screen[i], sceneTarget.fbo, rw, rh, i == 0, 0.9f};
        const std::vector<ImageEffect*> effects = settings.effects ? ActiveEffects(*screen[i]) : std::vector<ImageEffect*>{};
        if (effects.empty()) {
            g.DrawCamera(view, settings, stats_, clock);
        } else if (i == 0) {
            // The first camera draws the whole picture: its effects read it and add to it in place.
            g.DrawCamera(view, settings, stats_, clock);
            clock.Enter(RenderStage::Effects);
            g.ApplyEffectsInPlace(picture, effects);
            // Cameras drawn over it must not get its bloom.
            if (screen.size() > 1) g.FlushPendingBloom();
        } else {
            // The picture already holds the cameras beneath, and effects run in place would take
            // those in too, so a later camera goes another way.
            g.DrawScreenCameraWithEffects(view, effects, settings, stats_, clock);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    clock.Enter(RenderStage::Upscale);
    // Below full resolution the bloom comes with the upscale; at full resolution it is added
    // where it lights the picture.
    if (scaled)
        g.Upscale(width, height, level.filteredUpscale);
    else
        g.FlushPendingBloom();
    // These hold for one frame's effects only; left set, the next frame's reads could be led to
    // the wrong picture.
    g.inPlaceSource = 0;
    g.aliases.clear();

    clock.Enter(RenderStage::Ui);
    // Drawn after the upscale and at the output's own size, so the canvases stay sharp at low
    // quality levels and take no bloom.
    g.DrawUi(width, height, layout_, stats_);
    // The clock books a pass only when the next begins or it is stopped; without this the
    // canvases' time would be lost.
    clock.Stop();
    g.capture = nullptr;
}

Pixels Renderer::ReadPixels() const {
    if (!impl_->output) return {};
    const Target& out = *impl_->output;
    Pixels p{out.width, out.height, std::vector<uint8_t>(static_cast<size_t>(out.width) * out.height * 4)};
    // Framebuffer 0 is the window's, so reading on would return the wrong picture.
    if (!out.fbo) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // The screen shows no alpha; neither do pictures of it.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    // GL reads bottom-up.
    const size_t row = static_cast<size_t>(out.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < out.height / 2; ++y) {
        uint8_t* a = &p.rgba[y * row];
        uint8_t* b = &p.rgba[(out.height - 1 - y) * row];
        std::copy(a, a + row, tmp.begin());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    return p;
}

void Renderer::Present(int windowWidth, int windowHeight) const {
    if (!impl_->output) return;
    const Target& out = *impl_->output;
    if (!out.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Stretches the whole output over the whole window; the proportions are not kept when the two
    // differ.
    glBlitFramebuffer(0, 0, out.width, out.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneObject* Renderer::ObjectAt(int x, int y) {
    Impl& g = *impl_;
    if (!g.output) return nullptr;
    const int w = g.output->width, h = g.output->height;
    Camera* cam = Camera::main();
    if (!cam || w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h) return nullptr;
    // Fills g.items anew from the scene as it is now, so an object that moved since the last frame
    // is found at its new place.
    g.Gather();
    g.ids.Ensure(w, h, true, false);
    glBindFramebuffer(GL_FRAMEBUFFER, g.ids.fbo);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(g.idProgram);
    Mat4 vp = ViewProjection(*cam, static_cast<float>(w) / h);
    glUniformMatrix4fv(glGetUniformLocation(g.idProgram, "uViewProj"), 1, GL_FALSE, vp.data());
    GLint model = glGetUniformLocation(g.idProgram, "uModel"), id = glGetUniformLocation(g.idProgram, "uId");
    for (size_t i = 0; i < g.items.size(); ++i) {
        const DrawItem& it = g.items[i];
        uint32_t n = static_cast<uint32_t>(i + 1);  // 0 is nothing
        // The id is spread over three colour bytes, lowest in red. Item 299 has n = 300, drawn as
        // red 44 and green 1, and read back as 44 + 1 * 256 = 300. That leaves room for 16,777,215
        // items.
        glUniform4f(id, (n & 0xFF) / 255.0f, ((n >> 8) & 0xFF) / 255.0f, ((n >> 16) & 0xFF) / 255.0f, 1);
        glUniformMatrix4fv(model, 1, GL_FALSE, it.model.data());
        const bool twoSided = TwoSided(it.renderer->mesh);
        if (twoSided) glDisable(GL_CULL_FACE);
        const GpuMesh& mesh = g.meshes[static_cast<size_t>(it.renderer->mesh)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
        if (twoSided) glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    uint8_t px[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in an output 720 high, y = 0 from the top is row 719.
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    uint32_t n = px[0] | (px[1] << 8) | (px[2] << 16);
    // The colour is checked against the list before it serves as an index; 0 is the cleared
    // background.
    if (n == 0 || n > g.items.size()) return nullptr;
    return &g.items[n - 1].renderer->GetSceneObject();
}

}  // namespace nw::gfx
