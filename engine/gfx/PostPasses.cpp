// The full-screen passes: blits for image effects (the bloom's three passes), a camera drawn
// through its effects, and the picture scaled up to the output.
#include "engine/gfx/BloomShader.h"
#include "engine/gfx/RendererImpl.h"
#include "nw/ImageEffect.h"
#include "nw/Log.h"
#include "nw/Material.h"

#include <algorithm>

namespace nw::gfx {

void Renderer::Impl::Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                          int pass) {
    if (source.id() == destination.id()) return;  // a texture cannot be read while drawn into
    FlushPendingBloom();                           // whatever comes next may read the picture
    // Looked up before the destination's alias is changed below, so the source resolves as it
    // stood when the call was made.
    const Target& from = ImageRead(source);
    const bool bloom = material && material->shader == "MobileBloom";
    std::shared_ptr<RenderTexture> bloomTex = bloom ? material->GetTexture("_BloomTex") : nullptr;
    // Only the combine (pass 2) can wait, and only if its source is the picture being worked on in
    // place. Comparing targets by address also accepts an image that is merely an alias of that
    // picture. inPlaceSource is tested first because 0 stands for no such picture.
    if (bloom && pass == 2 && inPlaceSource && &from == &images[inPlaceSource] && bloomTex &&
        bloomTex->id() != destination.id()) {
        // The combine over the picture itself: held back to be added only where the bloom lights
        // it (or with the upscale), and the destination reads as that picture from now on.
        pendingBloom = {ImageRead(*bloomTex).color, material->GetFloat("_BloomAmount")};
        aliases[destination.id()] = inPlaceSource;
        return;
    }
    // The destination is about to receive pixels of its own; an alias left from an earlier combine
    // would send later reads to the picture instead.
    aliases.erase(destination.id());
    const Target& to = Image(destination);
    glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
    glViewport(0, 0, to.width, to.height);
    // A full-screen pass must reach every pixel and replace it, so state left by the scene's
    // drawing is switched off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    if (bloom) {
        // Passes out of range are clamped rather than rejected: -1 runs the first program and a
        // number too large the last.
        const GLuint p = bloomPrograms[static_cast<size_t>(std::clamp(pass, 0, shaders::kBloomPasses - 1))];
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uMainTex"), 0);
        glUniform1i(glGetUniformLocation(p, "uBloomTex"), 1);
        glUniform1f(glGetUniformLocation(p, "uBloomAmount"), material->GetFloat("_BloomAmount"));
        glUniform1f(glGetUniformLocation(p, "uBlurAmount"), material->GetFloat("_BlurAmount"));
        glUniform1f(glGetUniformLocation(p, "uFadeAmount"), material->GetFloat("_FadeAmount"));
        glActiveTexture(GL_TEXTURE1);
        // Texture 0 is bound when there is no bloom texture or when it is the one being drawn
        // into, which would be a feedback loop. Unit 0 is made active again because later code
        // binds to it.
        glBindTexture(GL_TEXTURE_2D, bloomTex && bloomTex->id() != destination.id() ? ImageRead(*bloomTex).color : 0);
        glActiveTexture(GL_TEXTURE0);
    } else {
        // insert() reports true only the first time, so each unknown shader name is logged once
        // and not every frame. A null material or an empty name copies silently.
        if (material && !material->shader.empty() && warned.insert("shader:" + material->shader).second)
            Log::Warning("renderer: no full-screen shader \"{}\"; the image is copied as it is", material->shader);
        // The upscale program doubles as the plain copy.
        glUseProgram(upscaleProgram);
        glUniform1i(glGetUniformLocation(upscaleProgram, "uScene"), 0);
    }
    // One triangle covers the whole viewport; no vertex buffer is set up for it, which is why a
    // vertex array kept for this purpose is bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void Renderer::Impl::ApplyEffectsInPlace(const std::shared_ptr<RenderTexture>& picture,
                                         const std::vector<ImageEffect*>& effects) {
    // Tells Blit which picture a combine may be held back for. It stays set on return, since a
    // bloom still pending needs it in FlushPendingBloom.
    inPlaceSource = picture->id();
    std::shared_ptr<RenderTexture> image = picture;
    std::vector<std::shared_ptr<RenderTexture>> taken;
    for (ImageEffect* e : effects) {
        // Effects need no depth buffer, hence the 0. The size matches the picture, so the final
        // copy is pixel for pixel.
        auto next = RenderTexture::GetTemporary(picture->width(), picture->height(), 0);
        taken.push_back(next);
        e->OnRenderImage(image, next);
        image = next;
    }
    // An effect that wrote a picture of its own: it becomes the picture.
    Target& result = ImageRead(*image);
    Target& target = images[inPlaceSource];
    // When the last effect ended in a held-back combine, its image is an alias, both references
    // are the same target and nothing needs copying.
    if (&result != &target) {
        // Settled before the copy, so that a bloom meant for the old contents is not added later
        // over the new ones.
        FlushPendingBloom();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, result.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
        glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // Released only after the chain has ended, because each image is the next effect's source and
    // a temporary handed back early could be given out again while still being read.
    for (const auto& t : taken) RenderTexture::ReleaseTemporary(t);
}

void Renderer::Impl::FlushPendingBloom() {
    // Does nothing unless a bloom is waiting and a picture is set for it, so it can be called
    // freely before any read.
    if (!pendingBloom.texture || !inPlaceSource) return;
    // Taken and cleared in one step, so the same bloom cannot be added twice.
    const PendingBloom bloom = std::exchange(pendingBloom, {});
    const Target& target = images[inPlaceSource];
    // Rounded up so that a partial tile at the edge still counts: with tiles of 16, a width of 100
    // gives (100 + 15) / 16 = 7.
    const int tilesX = (target.width + shaders::kBloomTile - 1) / shaders::kBloomTile;
    const int tilesY = (target.height + shaders::kBloomTile - 1) / shaders::kBloomTile;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Which tiles the bloom reaches: one pixel each.
    bloomMask.Ensure(tilesX, tilesY, false, false);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, bloom.texture);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomMask.fbo);
    glViewport(0, 0, tilesX, tilesY);
    glUseProgram(bloomMaskProgram);
    glUniform1i(glGetUniformLocation(bloomMaskProgram, "uBloomTex"), 0);
    glUniform2f(glGetUniformLocation(bloomMaskProgram, "uPicture"), static_cast<float>(target.width),
                static_cast<float>(target.height));
    glUniform1f(glGetUniformLocation(bloomMaskProgram, "uBloomAmount"), bloom.amount);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The bloom added over those tiles; the rest of the picture is not touched.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // The viewport was one pixel per tile for the mask and has to go back to the picture's full
    // size.
    glViewport(0, 0, target.width, target.height);
    glUseProgram(bloomTilesProgram);
    glUniform1i(glGetUniformLocation(bloomTilesProgram, "uBloomTex"), 0);
    glUniform1i(glGetUniformLocation(bloomTilesProgram, "uMask"), 1);
    glUniform2f(glGetUniformLocation(bloomTilesProgram, "uPicture"), static_cast<float>(target.width),
                static_cast<float>(target.height));
    glUniform1f(glGetUniformLocation(bloomTilesProgram, "uBloomAmount"), bloom.amount);
    // The mask goes on unit 1; the bloom texture is still on unit 0 from the mask's draw.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomMask.color);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Colour is summed, so 0.5 in the picture and 0.2 of bloom give 0.7, while the picture's alpha
    // is kept as it was.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    // Six vertices, two triangles, for each tile of the grid: 7 by 4 tiles make 168.
    glDrawArrays(GL_TRIANGLES, 0, tilesX * tilesY * 6);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::Impl::DrawScreenCameraWithEffects(const CameraView& view, const std::vector<ImageEffect*>& effects,
                                                 const FrameSettings& settings, FrameStats& stats,
                                                 StageClock& clock) {
    // The view into an image of its own, through each effect in turn, then onto the picture.
    const int rw = view.width, rh = view.height;
    // Kept from frame to frame and made again only when the view's size changes. It has 24 bits of
    // depth because a scene is drawn into it, unlike the effects' temporaries.
    if (!cameraImage || cameraImage->width() != rw || cameraImage->height() != rh)
        cameraImage = std::make_shared<RenderTexture>(rw, rh, 24);
    // A copy, so that the caller's view keeps its own framebuffer for the final copy below.
    // Clearing is forced because the image still holds what was last drawn into it.
    CameraView own = view;
    own.fbo = Image(*cameraImage).fbo;
    own.clearColour = true;
    DrawCamera(own, settings, stats, clock);

    clock.Enter(RenderStage::Effects);
    // With 0 here, Blit holds no combine back and draws each pass of these effects into its own
    // destination. The outer value is put back at the end.
    const uint64_t outer = std::exchange(inPlaceSource, 0);
    FlushPendingBloom();
    std::shared_ptr<RenderTexture> image = cameraImage;
    std::vector<std::shared_ptr<RenderTexture>> taken;
    for (ImageEffect* e : effects) {
        auto next = RenderTexture::GetTemporary(rw, rh, 0);
        taken.push_back(next);
        e->OnRenderImage(image, next);
        image = next;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ImageRead(*image).fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view.fbo);
    // The effects' images have the view's size, so this copies one to one, colour only, into the
    // framebuffer the caller asked for.
    glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    for (const auto& t : taken) RenderTexture::ReleaseTemporary(t);
    inPlaceSource = outer;
}

void Renderer::Impl::Upscale(int width, int height, bool filtered) {
    const Target& picture = images[frameImage->id()];
    glBindFramebuffer(GL_FRAMEBUFFER, output->fbo);
    glViewport(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.color);
    // The lowest levels scale up without filtering: the software renderer's filtered reads cost
    // about as much as drawing the scene itself.
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    // Filtering is a property of the texture, not of the draw, which is why it is set here and put
    // back to linear at the end.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLuint p = upscaleProgram;
    // A bloom still waiting is added in the same draw as the upscale, which saves the mask and
    // tile passes. Taking it out of pendingBloom keeps it from being added again.
    if (pendingBloom.texture) {
        const PendingBloom bloom = std::exchange(pendingBloom, {});
        p = upscaleBloomProgram;
        glUseProgram(p);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloom.texture);
        // Unit 0 must be active again: the filter calls at the end act on the active unit's
        // texture, which has to be the picture and not the bloom.
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(glGetUniformLocation(p, "uBloomTex"), 1);
        glUniform1f(glGetUniformLocation(p, "uBloomAmount"), bloom.amount);
    }
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uScene"), 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Effects read the picture filtered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace nw::gfx
