// The full-screen passes: blits for image effects (the bloom's three passes), a camera drawn
// through its effects, and the picture scaled up to the output.
#include "engine/gfx/RendererImpl.h"
#include "nw/ImageEffect.h"
#include "nw/Log.h"
#include "nw/Material.h"

namespace nw::gfx {

void Renderer::Impl::Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                          int pass) {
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

void Renderer::Impl::DrawScreenCameraWithEffects(const CameraView& view, const std::vector<ImageEffect*>& effects,
                                                 const FrameSettings& settings, FrameStats& stats,
                                                 StageClock& clock) {
    // The view into an image of its own, through each effect in turn, then onto the picture.
    const int rw = view.width, rh = view.height;
    if (!cameraImage || cameraImage->width() != rw || cameraImage->height() != rh)
        cameraImage = std::make_shared<RenderTexture>(rw, rh, 24);
    CameraView own = view;
    own.fbo = Image(*cameraImage).fbo;
    own.clearColour = true;
    DrawCamera(own, settings, stats, clock);

    clock.Enter(RenderStage::Effects);
    std::shared_ptr<RenderTexture> image = cameraImage;
    std::vector<std::shared_ptr<RenderTexture>> taken;
    for (ImageEffect* e : effects) {
        auto next = RenderTexture::GetTemporary(rw, rh, 0);
        taken.push_back(next);
        e->OnRenderImage(image, next);
        image = next;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Image(*image).fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view.fbo);
    glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    for (const auto& t : taken) RenderTexture::ReleaseTemporary(t);
}

void Renderer::Impl::Upscale(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, output.fbo);
    glViewport(0, 0, width, height);
    glUseProgram(upscaleProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glUniform1i(glGetUniformLocation(upscaleProgram, "uScene"), 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace nw::gfx
