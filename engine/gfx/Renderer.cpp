#include "engine/gfx/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/gfx/BloomShader.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Mat4.h"
#include "engine/gfx/Meshes.h"
#include "engine/gfx/Shaders.h"
#include "engine/gfx/UiDraw.h"
#include "engine/gfx/WorldOverlay.h"
#include "engine/render/BlitBackend.h"
#include "engine/render/RenderTextureDrops.h"
#include "nw/ImageEffect.h"
#include "nw/Log.h"
#include "nw/MeshRenderer.h"
#include "nw/Objects.h"
#include "nw/Rendering.h"
#include "nw/SceneObject.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace nw::gfx {

float ResolutionScale(int qualityLevel) {
    static constexpr std::array<float, 6> kScale{0.5f, 0.6f, 0.75f, 0.85f, 1.0f, 1.0f};
    return kScale[std::clamp(qualityLevel, 0, 5)];
}

namespace {

constexpr int kShadowSize = 512;  // the software renderer pays for every texel of it, each frame

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("a shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("a shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

GpuMesh Upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

GLuint UploadTexture(const Pixels& p, bool repeat) {
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Mip levels without blending between them: the software renderer's cheaper filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// A colour target with a depth buffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool filtered = false, hasDepth = false;

    void Ensure(int w, int h, bool withDepth, bool linear) {
        if (fbo && w == width && h == height && linear == filtered && withDepth == hasDepth) return;
        Release();
        width = w, height = h, filtered = linear, hasDepth = withDepth;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    void Release() {
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (color) glDeleteTextures(1, &color);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        fbo = color = depth = 0;
    }
};

struct SceneUniforms {
    GLint model, viewProj, normalMat, size, uvMode, uvST, color, emission, tex, hasTex, ambient, eye, fogColor,
        fogDensity, lightCount, lightPos, lightColor, lightDir, shadowMatrix, shadowLight, shadowMap, viewport;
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

// The world box around a unit mesh placed by `model` (capsules reach 1 along y, the rest 0.5).
void WorldBounds(const Mat4& model, PrimitiveType mesh, Vector3* lo, Vector3* hi) {
    const float hy = mesh == PrimitiveType::Capsule ? 1.0f : 0.5f;
    *lo = {1e30f, 1e30f, 1e30f}, *hi = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c = model.MultiplyPoint({i & 1 ? 0.5f : -0.5f, i & 2 ? hy : -hy, i & 4 ? 0.5f : -0.5f});
        *lo = Vector3::Min(*lo, c), *hi = Vector3::Max(*hi, c);
    }
}

float DistanceToBox(Vector3 p, Vector3 lo, Vector3 hi) {
    Vector3 q = Vector3::Max(lo, Vector3::Min(p, hi));
    return Vector3::Distance(p, q);
}

// Whether a world box lies wholly outside one side of the view (so nothing of it is seen).
bool OutsideView(const Mat4& viewProj, Vector3 lo, Vector3 hi) {
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        Vector3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        float x = viewProj.at(0, 0) * c.x + viewProj.at(0, 1) * c.y + viewProj.at(0, 2) * c.z + viewProj.at(0, 3);
        float y = viewProj.at(1, 0) * c.x + viewProj.at(1, 1) * c.y + viewProj.at(1, 2) * c.z + viewProj.at(1, 3);
        float z = viewProj.at(2, 0) * c.x + viewProj.at(2, 1) * c.y + viewProj.at(2, 2) * c.z + viewProj.at(2, 3);
        float w = viewProj.at(3, 0) * c.x + viewProj.at(3, 1) * c.y + viewProj.at(3, 2) * c.z + viewProj.at(3, 3);
        outside[0] += x<-w, outside[1] += x> w, outside[2] += y<-w, outside[3] += y> w,
            outside[4] += z<-w, outside[5] += z> w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

std::array<float, 9> NormalMatrix(Quaternion r, Vector3 s) {
    // Rotation times the inverse scale: normals stay perpendicular under uneven stretching.
    Mat4 m = Mat4::Rotate(r) * Mat4::Scale({s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0});
    return {m.at(0, 0), m.at(1, 0), m.at(2, 0), m.at(0, 1), m.at(1, 1), m.at(2, 1), m.at(0, 2), m.at(1, 2), m.at(2, 2)};
}

Mat4 ViewProjection(const Camera& cam, float aspect) {
    const Transform& t = cam.transform();
    Mat4 proj = cam.orthographic ? Mat4::Orthographic(cam.orthographicSize * aspect, cam.orthographicSize,
                                                      cam.nearClipPlane, cam.farClipPlane)
                                 : Mat4::Perspective(cam.fieldOfView, aspect, cam.nearClipPlane, cam.farClipPlane);
    return proj * Mat4::View(t.position(), t.rotation());
}

}  // namespace

struct Renderer::Impl : BlitBackend {
    GLuint sceneProgram = 0, idProgram = 0, depthProgram = 0, upscaleProgram = 0, uiProgram = 0, bloomProgram = 0,
           overlayProgram = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    std::vector<OverlayVertex> overlay;
    std::map<uint64_t, Target> images;  // render textures' GPU images, by texture id
    std::shared_ptr<RenderTexture> cameraImage;  // what a camera with effects draws before them
    SceneUniforms su{};
    std::array<GpuMesh, 6> meshes{};
    GLuint emptyVao = 0, uiVao = 0, uiVbo = 0;
    Target scene, output, ids;
    GLuint shadowFbo = 0, shadowTex = 0;
    std::unique_ptr<Font> font;
    GLuint fontTex = 0;
    std::map<std::string, GLuint> textures;  // by material texture name; 0: cannot be had
    std::vector<GLuint> spriteIds{0};        // UI texture ids; 0 is the font atlas
    std::map<std::string, int> spriteIndex;
    std::set<std::string> warned;
    std::vector<DrawItem> items;

    GLuint Texture(const std::string& name) {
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
        textures[name] = t;
        return t;
    }

    int Sprite(const std::string& name) {
        auto it = spriteIndex.find(name);
        if (it != spriteIndex.end()) return it->second;
        // Sprite names without a picture of their own (the game's icon names) draw as plain fills.
        bool picture = IsProceduralTexture(name) || name.ends_with(".png");
        GLuint t = picture ? Texture(name) : 0;
        int id = 0;
        if (t) {
            spriteIds.push_back(t);
            id = static_cast<int>(spriteIds.size() - 1);
        }
        spriteIndex[name] = id;
        return id;
    }

    // The GPU image of a render texture, made (or remade at a new size) on use.
    Target& Image(const RenderTexture& t) {
        Target& target = images[t.id()];
        target.Ensure(t.width(), t.height(), t.depth() > 0, true);
        return target;
    }

    void DropReleasedImages() {
        for (uint64_t id : TakeDroppedRenderTextures()) {
            auto it = images.find(id);
            if (it == images.end()) continue;
            it->second.Release();
            images.erase(it);
        }
    }

    void Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
              int pass) override {
        if (source.id() == destination.id()) return;  // a texture cannot be read while drawn into
        const GLuint from = Image(source).color;
        const Target& to = Image(destination);
        glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
        glViewport(0, 0, to.width, to.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, from);
        if (material && material->shader == "MobileBloom") {
            const GLuint p = bloomProgram;
            glUseProgram(p);
            glUniform1i(glGetUniformLocation(p, "uMainTex"), 0);
            glUniform1i(glGetUniformLocation(p, "uBloomTex"), 1);
            glUniform1i(glGetUniformLocation(p, "uPass"), pass);
            glUniform1f(glGetUniformLocation(p, "uBloomAmount"), material->GetFloat("_BloomAmount"));
            glUniform1f(glGetUniformLocation(p, "uBlurAmount"), material->GetFloat("_BlurAmount"));
            glUniform1f(glGetUniformLocation(p, "uFadeAmount"), material->GetFloat("_FadeAmount"));
            std::shared_ptr<RenderTexture> bloom = material->GetTexture("_BloomTex");
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, bloom && bloom->id() != destination.id() ? Image(*bloom).color : 0);
            glActiveTexture(GL_TEXTURE0);
        } else {
            if (material && !material->shader.empty() && warned.insert("shader:" + material->shader).second)
                Log::Warning("renderer: no full-screen shader \"{}\"; the image is copied as it is", material->shader);
            glUseProgram(upscaleProgram);
            glUniform1i(glGetUniformLocation(upscaleProgram, "uScene"), 0);
        }
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    void Gather() {
        items.clear();
        for (MeshRenderer* r : Objects::FindObjectsOfType<MeshRenderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            const Transform& t = r->transform();
            Vector3 s = t.lossyScale();
            Vector3 total{s.x * r->size.x, s.y * r->size.y, s.z * r->size.z};
            Mat4 model = Mat4::TRS(t.position(), t.rotation(), s) * Mat4::Translate(r->center) * Mat4::Scale(r->size);
            DrawItem item{r, model, NormalMatrix(t.rotation(), total), r->size, {}, {}};
            WorldBounds(model, r->mesh, &item.boundsMin, &item.boundsMax);
            items.push_back(item);
        }
    }

    LightData Lights(Vector3 eye, int maxLights, bool shadowsWanted) {
        struct Candidate {
            const Light* light;
            float weight;
        };
        std::vector<Candidate> all;
        for (Light* l : Objects::FindObjectsOfType<Light>()) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0 || l->range <= 0) continue;
            float d = Vector3::Distance(l->transform().position(), eye);
            // Lights far past their range cannot reach what the fog leaves visible.
            if (d > l->range + 40) continue;
            all.push_back({l, l->intensity * l->range / (1 + d * d)});
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
        LightData out;
        for (const Candidate& c : all) {
            if (out.count >= maxLights) break;
            const Light& l = *c.light;
            int i = out.count++;
            Vector3 p = l.transform().position(), f = l.transform().forward();
            out.pos[i * 4 + 0] = p.x, out.pos[i * 4 + 1] = p.y, out.pos[i * 4 + 2] = p.z, out.pos[i * 4 + 3] = l.range;
            out.color[i * 4 + 0] = l.color.r * l.intensity, out.color[i * 4 + 1] = l.color.g * l.intensity;
            out.color[i * 4 + 2] = l.color.b * l.intensity,
                              out.color[i * 4 + 3] = l.type == LightType::Spot ? 1.0f : 0.0f;
            out.dir[i * 4 + 0] = f.x, out.dir[i * 4 + 1] = f.y, out.dir[i * 4 + 2] = f.z;
            out.dir[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
            if (shadowsWanted && out.shadowIndex < 0 && l.shadows && l.type == LightType::Spot) {
                out.shadowIndex = i;
                out.shadowLight = &l;
            }
        }
        return out;
    }

    Mat4 ShadowMatrix(const Light& l) const {
        float fov = std::clamp(l.spotAngle, 1.0f, 170.0f);
        return Mat4::Perspective(fov, 1, 0.1f, std::max(l.range, 0.2f)) *
               Mat4::View(l.transform().position(), l.transform().rotation());
    }

    void DrawShadowMap(const Mat4& lightViewProj) {
        if (!shadowFbo) {
            glGenTextures(1, &shadowTex);
            glBindTexture(GL_TEXTURE_2D, shadowTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushed back a little so lit surfaces do not shadow themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2, 4);
        glUseProgram(depthProgram);
        GLint model = glGetUniformLocation(depthProgram, "uModel"),
              vp = glGetUniformLocation(depthProgram, "uViewProj");
        glUniformMatrix4fv(vp, 1, GL_FALSE, lightViewProj.data());
        glDisable(GL_CULL_FACE);  // thin walls and quads cast from both sides
        for (const DrawItem& it : items) {
            if (!it.renderer->castShadows) continue;
            glUniformMatrix4fv(model, 1, GL_FALSE, it.model.data());
            const GpuMesh& m = meshes[static_cast<size_t>(it.renderer->mesh)];
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    Impl& g = *impl_;
    SetBlitBackend(nullptr);
    for (auto& [id, t] : g.images) t.Release();
    for (GLuint p : {g.sceneProgram, g.idProgram, g.depthProgram, g.upscaleProgram, g.uiProgram, g.bloomProgram, g.overlayProgram})
        if (p) glDeleteProgram(p);
    for (GpuMesh& m : g.meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [name, t] : g.textures)
        if (t) glDeleteTextures(1, &t);
    if (g.fontTex) glDeleteTextures(1, &g.fontTex);
    if (g.shadowTex) glDeleteTextures(1, &g.shadowTex);
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo);
    glDeleteBuffers(1, &g.uiVbo);
    glDeleteBuffers(1, &g.overlayVbo);
    glDeleteVertexArrays(1, &g.overlayVao);
    glDeleteVertexArrays(1, &g.uiVao);
    glDeleteVertexArrays(1, &g.emptyVao);
    g.scene.Release();
    g.output.Release();
    g.ids.Release();
}

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& g = *r->impl_;
    g.sceneProgram = Link(shaders::kSceneVertex, shaders::kSceneFragment, error);
    g.idProgram = g.sceneProgram ? Link(shaders::kIdVertex, shaders::kIdFragment, error) : 0;
    g.depthProgram = g.idProgram ? Link(shaders::kIdVertex, shaders::kDepthFragment, error) : 0;
    g.upscaleProgram = g.depthProgram ? Link(shaders::kUpscaleVertex, shaders::kUpscaleFragment, error) : 0;
    g.uiProgram = g.upscaleProgram ? Link(shaders::kUiVertex, shaders::kUiFragment, error) : 0;
    g.bloomProgram = g.uiProgram ? Link(shaders::kUpscaleVertex, shaders::kBloomFragment, error) : 0;
    g.overlayProgram = g.bloomProgram ? Link(shaders::kOverlayVertex, shaders::kOverlayFragment, error) : 0;
    if (!g.overlayProgram) return nullptr;
    SetBlitBackend(&g);

    GLuint p = g.sceneProgram;
    auto u = [p](const char* name) { return glGetUniformLocation(p, name); };
    g.su = {u("uModel"),        u("uViewProj"),    u("uNormalMat"),  u("uSize"),     u("uUvMode"),     u("uUvST"),
            u("uColor"),        u("uEmission"),    u("uTex"),        u("uHasTex"),   u("uAmbient"),    u("uEye"),
            u("uFogColor"),     u("uFogDensity"),  u("uLightCount"), u("uLightPos"), u("uLightColor"), u("uLightDir"),
            u("uShadowMatrix"), u("uShadowLight"), u("uShadowMap"),  u("uViewport")};

    for (int i = 0; i < 6; ++i)
        g.meshes[static_cast<size_t>(i)] = Upload(BuildPrimitive(static_cast<PrimitiveType>(i)));
    glGenVertexArrays(1, &g.emptyVao);

    std::string fontError;
    g.font = Font::LoadDefault(&fontError);
    if (g.font) {
        Pixels atlas{g.font->atlasSize(), g.font->atlasSize(), g.font->atlasRgba()};
        g.fontTex = UploadTexture(atlas, false);
    } else {
        // Text is not drawn, but images and controls still are (their fills use a white texel).
        Log::Warning("renderer: {}; text is not drawn", fontError);
        Pixels white{1, 1, {255, 255, 255, 255}};
        g.fontTex = UploadTexture(white, false);
    }
    glGenVertexArrays(1, &g.uiVao);
    glBindVertexArray(g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glEnableVertexAttribArray(0);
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
    glBindVertexArray(0);
    return r;
}

void Renderer::RenderFrame(int width, int height) {
    Impl& g = *impl_;
    stats_ = {};
    width = std::max(width, 1), height = std::max(height, 1);
    const int quality = QualitySettings::GetQualityLevel();
    const float scale = ResolutionScale(quality);
    const int rw = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int rh = std::max(1, static_cast<int>(std::lround(height * scale)));
    // At full resolution the scene goes straight into the output; below it, into a smaller
    // target that is then scaled up.
    const bool scaled = rw != width || rh != height;
    g.output.Ensure(width, height, !scaled, false);
    // The lowest levels scale up without filtering: the software renderer's filtered reads cost
    // about as much as drawing the scene itself.
    if (scaled) g.scene.Ensure(rw, rh, true, quality >= 2);
    const Target& sceneTarget = scaled ? g.scene : g.output;
    stats_.renderWidth = rw, stats_.renderHeight = rh;

    std::vector<Camera*> cameras;
    for (Camera* c : Objects::FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    stats_.cameras = static_cast<int>(cameras.size());

    g.DropReleasedImages();
    g.Gather();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glViewport(0, 0, rw, rh);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Else the first camera that draws to the screen clears.
    if (std::none_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; })) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const bool shadows = QualitySettings::shadows() && quality >= 2;
    const int maxLights = std::min(shaders::kMaxLights, 2 + 2 * quality);
    // One camera's view into a framebuffer of w x h pixels; clearColour also clears the picture.
    // The vignette darkens the screen's corners only, not pictures drawn into textures.
    auto drawCamera = [&](Camera* cam, GLuint fbo, int w, int h, bool clearColour, float vignette) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        const Vector3 eye = cam->transform().position();
        LightData lights = g.Lights(eye, maxLights, shadows);
        Mat4 shadowMatrix;
        if (lights.shadowLight) {
            shadowMatrix = g.ShadowMatrix(*lights.shadowLight);
            g.DrawShadowMap(shadowMatrix);
            stats_.shadowMap = true;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glViewport(0, 0, w, h);
        }
        Color bg = cam->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(clearColour ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);

        const SceneUniforms& u = g.su;
        glUseProgram(g.sceneProgram);
        Mat4 vp = ViewProjection(*cam, static_cast<float>(w) / h);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, vp.data());
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
        glUniform3f(u.ambient, cam->ambientLight.r, cam->ambientLight.g, cam->ambientLight.b);
        glUniform3f(u.fogColor, cam->fogColor.r, cam->fogColor.g, cam->fogColor.b);
        glUniform1f(u.fogDensity, std::max(cam->fogDensity, 0.0f));
        glUniform3f(u.viewport, static_cast<float>(w), static_cast<float>(h), vignette);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix.data());
        glUniform1i(u.tex, 0);
        glUniform1i(u.shadowMap, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, lights.shadowLight ? g.shadowTex : 0);
        glActiveTexture(GL_TEXTURE0);
        stats_.lights = std::max(stats_.lights, lights.count);

        // Opaque nearest first, so the depth test spares the software renderer hidden pixels;
        // see-through surfaces after, farthest first, without writing depth. What lies wholly
        // outside the view is not drawn.
        struct Ranked {
            const DrawItem* item;
            float distance;
        };
        std::vector<Ranked> opaque, blended;
        for (const DrawItem& it : g.items) {
            if (OutsideView(vp, it.boundsMin, it.boundsMax)) continue;
            float d = DistanceToBox(eye, it.boundsMin, it.boundsMax);
            (it.renderer->material.color.a < 0.999f ? blended : opaque).push_back({&it, d});
        }
        std::sort(opaque.begin(), opaque.end(),
                  [](const Ranked& a, const Ranked& b) { return a.distance < b.distance; });
        std::sort(blended.begin(), blended.end(),
                  [](const Ranked& a, const Ranked& b) { return a.distance > b.distance; });

        auto draw = [&](const DrawItem& it) {
            const MeshRenderer& r = *it.renderer;
            const Material& m = r.material;
            // Only the lights that reach this mesh.
            std::array<float, 4 * shaders::kMaxLights> pos{}, color{}, dir{};
            int count = 0, shadowAt = -1;
            for (int i = 0; i < lights.count; ++i) {
                Vector3 lp{lights.pos[i * 4], lights.pos[i * 4 + 1], lights.pos[i * 4 + 2]};
                if (DistanceToBox(lp, it.boundsMin, it.boundsMax) >= lights.pos[i * 4 + 3]) continue;
                if (i == lights.shadowIndex) shadowAt = count;
                for (int k = 0; k < 4; ++k) {
                    pos[count * 4 + k] = lights.pos[i * 4 + k];
                    color[count * 4 + k] = lights.color[i * 4 + k];
                    dir[count * 4 + k] = lights.dir[i * 4 + k];
                }
                ++count;
            }
            glUniform1i(u.lightCount, count);
            if (count) {
                glUniform4fv(u.lightPos, count, pos.data());
                glUniform4fv(u.lightColor, count, color.data());
                glUniform4fv(u.lightDir, count, dir.data());
            }
            glUniform1i(u.shadowLight, shadowAt);
            glUniformMatrix4fv(u.model, 1, GL_FALSE, it.model.data());
            glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, it.normal.data());
            glUniform3f(u.size, it.size.x, it.size.y, it.size.z);
            bool mapped = r.mesh == PrimitiveType::Box || r.mesh == PrimitiveType::Plane;
            glUniform1i(u.uvMode, mapped ? 1 : 0);
            glUniform4f(u.uvST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
            glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3f(u.emission, m.emission.r, m.emission.g, m.emission.b);
            // A render texture (a camera's live view) shows in place of the named texture.
            GLuint tex = m.mainTexture ? g.Image(*m.mainTexture).color : m.texture.empty() ? 0 : g.Texture(m.texture);
            glUniform1i(u.hasTex, !tex ? 0 : m.mainTexture ? 2 : 1);
            glBindTexture(GL_TEXTURE_2D, tex);
            // Planes and quads are seen from both sides.
            bool twoSided = r.mesh == PrimitiveType::Plane || r.mesh == PrimitiveType::Quad;
            if (twoSided) glDisable(GL_CULL_FACE);
            const GpuMesh& mesh = g.meshes[static_cast<size_t>(r.mesh)];
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
            if (twoSided) glEnable(GL_CULL_FACE);
            ++stats_.meshes;
        };
        for (const Ranked& r : opaque) draw(*r.item);
        // Lines and 3D text, after the solid world so it can hide them.
        BuildWorldOverlay(eye, cam->transform().right(), cam->transform().up(), g.font.get(), g.overlay);
        if (!g.overlay.empty()) {
            glUseProgram(g.overlayProgram);
            glUniformMatrix4fv(glGetUniformLocation(g.overlayProgram, "uViewProj"), 1, GL_FALSE, vp.data());
            glUniform1i(glGetUniformLocation(g.overlayProgram, "uTex"), 0);
            glBindTexture(GL_TEXTURE_2D, g.fontTex);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            glBindVertexArray(g.overlayVao);
            glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlay.size() * sizeof(OverlayVertex)),
                         g.overlay.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.overlay.size()));
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glEnable(GL_CULL_FACE);
            glUseProgram(g.sceneProgram);
        }
        if (!blended.empty()) {
            glEnable(GL_BLEND);
            // The picture stays opaque: see-through surfaces blend colour, not the alpha channel.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            for (const Ranked& r : blended) draw(*r.item);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    };

    // Cameras that draw into textures go first, so the screen's cameras see their pictures.
    for (Camera* cam : cameras) {
        if (!cam->targetTexture) continue;
        const RenderTexture& t = *cam->targetTexture;
        drawCamera(cam, g.Image(t).fbo, t.width(), t.height(), true, 0);
    }
    bool first = true;
    for (Camera* cam : cameras) {
        if (cam->targetTexture) continue;
        std::vector<ImageEffect*> effects;
        for (ImageEffect* e : cam->GetSceneObject().GetComponents<ImageEffect>())
            if (e->isActiveAndEnabled()) effects.push_back(e);
        if (effects.empty()) {
            drawCamera(cam, sceneTarget.fbo, rw, rh, first, 0.9f);
        } else {
            // The view into an image of its own, through each effect in turn, then onto the picture.
            if (!g.cameraImage || g.cameraImage->width() != rw || g.cameraImage->height() != rh)
                g.cameraImage = std::make_shared<RenderTexture>(rw, rh, 24);
            drawCamera(cam, g.Image(*g.cameraImage).fbo, rw, rh, true, 0.9f);
            std::shared_ptr<RenderTexture> image = g.cameraImage;
            std::vector<std::shared_ptr<RenderTexture>> taken;
            for (ImageEffect* e : effects) {
                auto next = RenderTexture::GetTemporary(rw, rh, 0);
                taken.push_back(next);
                e->OnRenderImage(image, next);
                image = next;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Image(*image).fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget.fbo);
            glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            for (const auto& t : taken) RenderTexture::ReleaseTemporary(t);
        }
        first = false;
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    glBindFramebuffer(GL_FRAMEBUFFER, g.output.fbo);
    glViewport(0, 0, width, height);
    if (scaled) {
        glUseProgram(g.upscaleProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.scene.color);
        glUniform1i(glGetUniformLocation(g.upscaleProgram, "uScene"), 0);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    // The canvases, batched by texture.
    layout_ = LayOutCanvases(width, height);
    std::vector<UiQuad> quads = BuildUiQuads(layout_, g.font.get(), [&g](const std::string& s) { return g.Sprite(s); });
    stats_.uiQuads = static_cast<int>(quads.size());
    if (!quads.empty()) {
        std::vector<float> v;
        v.reserve(quads.size() * 6 * 8);
        for (const UiQuad& q : quads) {
            const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                         {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
            for (const auto& c : corners) {
                const Vector2 at = q.Place(c[0], c[1]);
                v.insert(v.end(), {at.x, at.y, c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a});
            }
        }
        glUseProgram(g.uiProgram);
        glUniform2f(glGetUniformLocation(g.uiProgram, "uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(glGetUniformLocation(g.uiProgram, "uTex"), 0);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(g.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        size_t start = 0;
        while (start < quads.size()) {
            size_t end = start;
            while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
            int t = quads[start].texture;
            glBindTexture(GL_TEXTURE_2D,
                          t > 0 && t < static_cast<int>(g.spriteIds.size()) ? g.spriteIds[t] : g.fontTex);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
            ++stats_.uiBatches;
            start = end;
        }
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
}

Pixels Renderer::ReadPixels() const {
    const Target& out = impl_->output;
    Pixels p{out.width, out.height, std::vector<uint8_t>(static_cast<size_t>(out.width) * out.height * 4)};
    if (!out.fbo) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // The screen shows no alpha; neither do pictures of it.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    // GL reads bottom-up.
    const size_t row = static_cast<size_t>(out.width) * 4;
    std::vector<uint8_t> tmp(row);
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
    const Target& out = impl_->output;
    if (!out.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, out.width, out.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneObject* Renderer::ObjectAt(int x, int y) {
    Impl& g = *impl_;
    const int w = g.output.width, h = g.output.height;
    Camera* cam = Camera::main();
    if (!cam || w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h) return nullptr;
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
        glUniform4f(id, (n & 0xFF) / 255.0f, ((n >> 8) & 0xFF) / 255.0f, ((n >> 16) & 0xFF) / 255.0f, 1);
        glUniformMatrix4fv(model, 1, GL_FALSE, it.model.data());
        bool twoSided = it.renderer->mesh == PrimitiveType::Plane || it.renderer->mesh == PrimitiveType::Quad;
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
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    uint32_t n = px[0] | (px[1] << 8) | (px[2] << 16);
    if (n == 0 || n > g.items.size()) return nullptr;
    return &g.items[n - 1].renderer->GetSceneObject();
}

}  // namespace nw::gfx
