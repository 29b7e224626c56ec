// The canvases over the picture, at the output's size.
#include "engine/gfx/RendererImpl.h"
#include "engine/gfx/UiDraw.h"

namespace nw::gfx {

void Renderer::Impl::DrawUi(int width, int height, std::vector<UiElement>& layout, FrameStats& stats) {
    // The canvases, batched by texture.
    layout = LayOutCanvases(width, height);
    std::vector<UiQuad> quads = BuildUiQuads(layout, font.get(), [this](const std::string& s) { return Sprite(s); });
    stats.uiQuads = static_cast<int>(quads.size());
    if (quads.empty()) return;
    std::vector<float> v;
    v.reserve(quads.size() * 6 * 8);
    auto sprite = [this](int t) { return t > 0 && t < static_cast<int>(spriteIds.size()) ? t : 0; };
    for (const UiQuad& q : quads) {
        // The picture's coordinates where it lies in its texture (the font and most sprites share one).
        const UvRect& r = spriteRects[static_cast<size_t>(sprite(q.texture))];
        const float u0 = r.U(q.u0), u1 = r.U(q.u1), v0 = r.V(q.v0), v1 = r.V(q.v1);
        const float corners[6][4] = {{q.x0, q.y0, u0, v0}, {q.x1, q.y0, u1, v0}, {q.x1, q.y1, u1, v1},
                                     {q.x0, q.y0, u0, v0}, {q.x1, q.y1, u1, v1}, {q.x0, q.y1, u0, v1}};
        for (const auto& c : corners) {
            const Vector2 at = q.Place(c[0], c[1]);
            v.insert(v.end(), {at.x, at.y, c[2], c[3], q.color.r, q.color.g, q.color.b, q.color.a});
        }
    }
    if (capture) capture->ui = v;
    glBindFramebuffer(GL_FRAMEBUFFER, output->fbo);
    glViewport(0, 0, width, height);
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(uiProgram, "uTex"), 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    // A batch per run of quads in one texture: one in all unless a sprite has a texture of its own.
    auto texture = [&](size_t i) { return spriteIds[static_cast<size_t>(sprite(quads[i].texture))]; };
    size_t start = 0;
    while (start < quads.size()) {
        size_t end = start;
        while (end < quads.size() && texture(end) == texture(start)) ++end;
        glBindTexture(GL_TEXTURE_2D, texture(start));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        ++stats.uiBatches;
        start = end;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace nw::gfx
