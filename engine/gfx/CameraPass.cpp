// One camera's view: its shadow map, the solid surfaces nearest first, lines and 3D text, then
// see-through surfaces farthest first.
#include "engine/gfx/RendererImpl.h"
#include "engine/gfx/ViewMath.h"
#include "nw/Transform.h"

#include <algorithm>
#include <tuple>

namespace nw::gfx {
namespace {

struct Ranked {
    const DrawItem* item;
    float distance;
};

// What one mesh draws with: the lights that reach it, its texture, the program for those.
struct Surface {
    const DrawItem* item;
    std::array<float, 4 * shaders::kMaxLights> pos, color, dir;
    int lights = 0, shadowAt = -1;
    GLuint texture = 0;
    SceneProgram* program = nullptr;
};

// Opaque nearest first, so the depth test spares the software renderer hidden pixels;
// see-through surfaces after, farthest first, without writing depth. What lies wholly
// outside the view is not drawn.
void RankForView(const std::vector<DrawItem>& items, const Mat4& vp, Vector3 eye, std::vector<Ranked>& opaque,
                 std::vector<Ranked>& blended) {
    for (const DrawItem& it : items) {
        if (OutsideView(vp, it.boundsMin, it.boundsMax)) continue;
        float d = DistanceToBox(eye, it.boundsMin, it.boundsMax);
        (it.renderer->material.color.a < 0.999f ? blended : opaque).push_back({&it, d});
    }
    std::sort(opaque.begin(), opaque.end(), [](const Ranked& a, const Ranked& b) { return a.distance < b.distance; });
    std::sort(blended.begin(), blended.end(), [](const Ranked& a, const Ranked& b) { return a.distance > b.distance; });
}

// Solid surfaces in bands of distance, nearest band first (the depth test still spares most hidden
// pixels), and within a band by program and texture, so that fewer state changes come between draws.
void SortByState(const std::vector<Ranked>& ranked, std::vector<Surface>& surfaces) {
    constexpr float kBand = 3;  // metres
    std::vector<size_t> order(surfaces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto band = [&ranked](size_t i) { return static_cast<int>(ranked[i].distance / kBand); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Surface &x = surfaces[a], &y = surfaces[b];
        return std::tuple(band(a), x.program, x.texture) < std::tuple(band(b), y.program, y.texture);
    });
    std::vector<Surface> sorted;
    sorted.reserve(surfaces.size());
    for (size_t i : order) sorted.push_back(surfaces[i]);
    surfaces = std::move(sorted);
}

}  // namespace

Mat4 Renderer::Impl::ShadowMatrix(const Light& l) const {
    float fov = std::clamp(l.spotAngle, 1.0f, 170.0f);
    return Mat4::Perspective(fov, 1, 0.1f, std::max(l.range, 0.2f)) *
           Mat4::View(l.transform().position(), l.transform().rotation());
}

// The software renderer pays for every texel of the map, each frame.
void Renderer::Impl::DrawShadowMap(const Mat4& lightViewProj, int size) {
    if (shadowFbo && shadowSize != size) {
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
        shadowFbo = shadowTex = 0;
    }
    if (!shadowFbo) {
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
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
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed back a little so lit surfaces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    glUseProgram(depthProgram);
    GLint model = glGetUniformLocation(depthProgram, "uModel"), vp = glGetUniformLocation(depthProgram, "uViewProj");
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

namespace {

// The scene programs' per-camera and per-mesh uniforms: each mesh draws with the variant for the
// lights that reach it and its kind of texture; what the last draw left bound is not set again.
class SurfaceDrawer {
public:
    SurfaceDrawer(Renderer::Impl& g, const CameraView& view, const Mat4& vp, const Mat4& shadowMatrix,
                  const LightData& lights, FrameStats& stats)
        : g_(g), view_(view), vp_(vp), shadowMatrix_(shadowMatrix), lights_(lights), stats_(stats),
          serial_(++g.cameraSerial) {}

    Surface Prepare(const DrawItem& it) {
        Surface s{&it, {}, {}, {}};
        const Material& m = it.renderer->material;
        // Only the lights that reach this mesh.
        for (int i = 0; i < lights_.count; ++i) {
            Vector3 lp{lights_.pos[i * 4], lights_.pos[i * 4 + 1], lights_.pos[i * 4 + 2]};
            if (DistanceToBox(lp, it.boundsMin, it.boundsMax) >= lights_.pos[i * 4 + 3]) continue;
            if (i == lights_.shadowIndex) s.shadowAt = s.lights;
            const int at = s.lights++ * 4;
            for (int k = 0; k < 4; ++k) {
                s.pos[at + k] = lights_.pos[i * 4 + k];
                s.color[at + k] = lights_.color[i * 4 + k];
                s.dir[at + k] = lights_.dir[i * 4 + k];
            }
            const float range = lights_.pos[i * 4 + 3];
            s.pos[at + 3] = 1.0f / (range * range);  // the shader needs no square root for the falloff
        }
        // A render texture (a camera's live view) shows in place of the named texture.
        s.texture = m.mainTexture ? g_.Image(*m.mainTexture).color : m.texture.empty() ? 0 : g_.Texture(m.texture);
        const shaders::SceneTexture kind = !s.texture      ? shaders::SceneTexture::None
                                           : m.mainTexture ? shaders::SceneTexture::CameraView
                                                           : shaders::SceneTexture::Picture;
        s.program = g_.Scene(s.lights, s.shadowAt >= 0, kind);
        return s;
    }

    void Draw(const Surface& s) {
        if (!s.program) return;
        const DrawItem& it = *s.item;
        const MeshRenderer& r = *it.renderer;
        const Material& m = r.material;
        Use(*s.program);
        const SceneUniforms& u = s.program->u;
        if (s.lights) {
            glUniform4fv(u.lightPos, s.lights, s.pos.data());
            glUniform4fv(u.lightColor, s.lights, s.color.data());
            glUniform4fv(u.lightDir, s.lights, s.dir.data());
        }
        if (s.shadowAt >= 0) glUniform1i(u.shadowLight, s.shadowAt);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, it.model.data());
        glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, it.normal.data());
        glUniform3f(u.size, it.size.x, it.size.y, it.size.z);
        bool mapped = r.mesh == PrimitiveType::Box || r.mesh == PrimitiveType::Plane;
        glUniform1i(u.uvMode, mapped ? 1 : 0);
        glUniform4f(u.uvST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(u.emission, m.emission.r, m.emission.g, m.emission.b);
        if (s.texture && s.texture != texture_) glBindTexture(GL_TEXTURE_2D, texture_ = s.texture);
        // Planes and quads are seen from both sides.
        const bool cull = !TwoSided(r.mesh);
        if (cull != culling_) (culling_ = cull) ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        const GpuMesh& mesh = g_.meshes[static_cast<size_t>(r.mesh)];
        if (mesh.vao != vao_) glBindVertexArray(vao_ = mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.meshes;
        if (g_.capture && view_.vignette > 0) g_.CaptureSurface(it, s.lights, s.shadowAt >= 0, s.texture != 0);
    }

    // After another program has drawn (the overlay), nothing is taken as bound.
    void Forget() {
        program_ = 0, texture_ = ~0u, vao_ = ~0u;
        culling_ = glIsEnabled(GL_CULL_FACE);
    }

private:
    void Use(SceneProgram& p) {
        if (p.program != program_) {
            glUseProgram(program_ = p.program);
            ++stats_.programChanges;
        }
        if (p.cameraSerial == serial_) return;
        // This camera's uniforms, once per variant it uses.
        p.cameraSerial = serial_;
        const Camera& cam = *view_.camera;
        const Vector3 eye = cam.transform().position();
        const SceneUniforms& u = p.u;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, vp_.data());
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
        glUniform3f(u.ambient, cam.ambientLight.r, cam.ambientLight.g, cam.ambientLight.b);
        glUniform3f(u.fogColor, cam.fogColor.r, cam.fogColor.g, cam.fogColor.b);
        glUniform1f(u.fogDensity, std::max(cam.fogDensity, 0.0f));
        glUniform3f(u.viewport, static_cast<float>(view_.width), static_cast<float>(view_.height), view_.vignette);
        glUniform1i(u.tex, 0);
        if (u.shadowMap >= 0) {
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix_.data());
            glUniform1i(u.shadowMap, 1);
        }
    }

    Renderer::Impl& g_;
    const CameraView& view_;
    const Mat4& vp_;
    const Mat4& shadowMatrix_;
    const LightData& lights_;
    FrameStats& stats_;
    int serial_;
    GLuint program_ = 0, texture_ = ~0u, vao_ = ~0u;
    bool culling_ = true;
};

// Lines and 3D text, after the solid world so it can hide them.
void DrawOverlay(Renderer::Impl& g, const Camera& cam, const Mat4& vp) {
    const Transform& t = cam.transform();
    BuildWorldOverlay(t.position(), t.right(), t.up(), g.font.get(), g.overlay);
    if (g.overlay.empty()) return;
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlay.size() * sizeof(OverlayVertex)), g.overlay.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.overlay.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace

void Renderer::Impl::DrawCamera(const CameraView& view, const FrameSettings& settings, FrameStats& stats,
                                StageClock& clock) {
    Camera& cam = *view.camera;
    const Vector3 eye = cam.transform().position();
    LightData lights = Lights(eye, settings.maxLights, settings.shadows);

    clock.Enter(RenderStage::Shadows);
    Mat4 shadowMatrix;
    if (lights.shadowLight) {
        shadowMatrix = ShadowMatrix(*lights.shadowLight);
        DrawShadowMap(shadowMatrix, settings.shadowMapSize);
        stats.shadowMap = true;
        if (capture && view.vignette > 0) CaptureShadowCasters(shadowMatrix);
    }

    clock.Enter(RenderStage::Opaque);
    glBindFramebuffer(GL_FRAMEBUFFER, view.fbo);
    glViewport(0, 0, view.width, view.height);
    Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(view.clearColour ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const Mat4 vp = ViewProjection(cam, static_cast<float>(view.width) / view.height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lights.shadowLight ? shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);
    SurfaceDrawer surfaces(*this, view, vp, shadowMatrix, lights, stats);
    stats.lights = std::max(stats.lights, lights.count);
    std::vector<Ranked> opaque, blended;
    RankForView(items, vp, eye, opaque, blended);
    if (capture && view.vignette > 0) CaptureView(vp, lights);
    std::vector<Surface> solid;
    solid.reserve(opaque.size());
    for (const Ranked& r : opaque) solid.push_back(surfaces.Prepare(*r.item));
    SortByState(opaque, solid);
    for (const Surface& s : solid) surfaces.Draw(s);
    glEnable(GL_CULL_FACE);

    clock.Enter(RenderStage::Overlay);
    DrawOverlay(*this, cam, vp);

    clock.Enter(RenderStage::Transparent);
    if (!blended.empty()) {
        surfaces.Forget();
        glEnable(GL_BLEND);
        // The picture stays opaque: see-through surfaces blend colour, not the alpha channel.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        for (const Ranked& r : blended) surfaces.Draw(surfaces.Prepare(*r.item));
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace nw::gfx
