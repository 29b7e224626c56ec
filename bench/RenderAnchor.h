/*
 * Turns the lists recorded from a renderer's frame into GL objects once, then replays them as
 * often as asked. The constructor needs a current GL context: it builds the shader programs,
 * copies the vertex lists into vertex arrays and creates the render targets. Draw then works in a
 * fixed order, since each pass feeds the next: casters into the shadow map, lit runs into the
 * scene target, a scaling blit if the sizes differ, the canvases on top, and a one-pixel read to
 * end the frame. The constructor and Draw both go through Lit, whose cache gives each kind of run
 * its own program.
 */
#pragma once
// The anchor for the frame benchmarks: the simplest GL ES 3 program that draws what a renderer
// frame drew, with the same lit work: the same triangles into the same render size, each run of
// them lit by as many lights as reached it in the renderer (plain diffuse point lights), with one
// filtered read of a shadow map of the same size where the renderer read one, and one mipmapped
// texture read where it read a texture; the same shadow casters into that map, the picture
// scaled to the output with the same filter, the canvases' quads in one draw. No fog, no
// vignette, no spot cones, no soft shadow edges, no bloom: what the renderer costs beyond it is
// the price of its look. Uploads once; each Draw is one frame, finished.
#include "engine/gfx/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace nw::bench {

class RenderAnchor {
public:
    explicit RenderAnchor(const gfx::DrawnContent& c) : c_(c) {
        // The fragment shader is empty because this pass keeps depth alone; the vertex position is
        // all it needs.
        depth_ = Program(R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); })",
                         "#version 300 es\nprecision mediump float;\nvoid main() {}\n");
        // Canvas positions are pixels with y growing downwards, so y is flipped on the way to clip
        // space. On an 800 x 600 output, pixel (200, 150) becomes 200 / 800 * 2 - 1 = -0.5 and 1 -
        // 150 / 600 * 2 = 0.5.
        ui_ = Program(R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0); })",
                      R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })");
        scene_ = Buffer(c.scene, 8, 3);
        casters_ = Buffer(c.shadowCasters, 3, 0);
        uiVao_ = Buffer(c.ui, 8, -1);
        // Building every run's program here keeps shader compilation out of Draw, which then finds
        // each one in the cache.
        for (const gfx::DrawnRun& r : c.runs) Lit(r);
        texture_ = Checker();

        scaled_ = c.renderWidth != c.outputWidth || c.renderHeight != c.outputHeight;
        sceneFbo_ = Framebuffer(c.renderWidth, c.renderHeight, true);
        // At equal sizes both names refer to one framebuffer, so the canvases go straight onto the
        // scene and no blit is needed. A 960 x 540 render for a 1920 x 1080 output gets a second
        // target, without depth because nothing drawn there tests it.
        outputFbo_ = scaled_ ? Framebuffer(c.outputWidth, c.outputHeight, false) : sceneFbo_;
        if (!c.shadowCasters.empty()) {
            glGenTextures(1, &shadowTex_);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, c.shadowMapSize, c.shadowMapSize, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            // The default minifying filter expects mipmaps, which this map lacks. With the compare
            // mode below, a linear read blends the results of depth comparisons, not the depths
            // themselves; the shader's sampler2DShadow needs that mode to be on.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
            // There is no colour attachment here, so colour output is turned off. The setting
            // belongs to the bound framebuffer and leaves the scene's target as it was.
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
        }
        // The shadow map's texture coordinates and depth straight from the light's clip space.
        const float bias[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
        // Computes bias * shadowViewProj with both matrices stored column by column, so element
        // (row, col) is at col * 4 + row. The bias halves each clip coordinate and adds half of w:
        // after the divide, -1 becomes 0 and 1 becomes 1, the range that texture reads and stored
        // depths use.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += bias[k * 4 + row] * c.shadowViewProj[static_cast<size_t>(col * 4 + k)];
                shadowLookup_[static_cast<size_t>(col * 4 + row)] = sum;
            }
    }

    int sceneVertices() const { return static_cast<int>(c_.scene.size() / 8); }

    void Draw() {
        glDisable(GL_BLEND);
        // glClear obeys the depth mask, so writing must be on before either depth buffer is
        // cleared.
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        if (shadowFbo_) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, c_.shadowMapSize, c_.shadowMapSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            // Casters write depth from both faces, whichever way their triangles wind.
            glDisable(GL_CULL_FACE);
            glUseProgram(depth_);
            glUniformMatrix4fv(glGetUniformLocation(depth_, "uViewProj"), 1, GL_FALSE, c_.shadowViewProj.data());
            glBindVertexArray(casters_);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(c_.shadowCasters.size() / 3));
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, c_.renderWidth, c_.renderHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The shadow map goes on unit 1 and the pattern on unit 0, matching the sampler uniforms
        // set for each run. The two samplers differ in type and may not share a unit in one
        // program, even when a run uses only one of them.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindVertexArray(scene_);
        const int lightCount = static_cast<int>(c_.lightPos.size() / 4);
        for (const gfx::DrawnRun& r : c_.runs) {
            const GLuint p = Lit(r);
            glUseProgram(p);
            glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, c_.viewProj.data());
            glUniformMatrix4fv(glGetUniformLocation(p, "uShadowMatrix"), 1, GL_FALSE, shadowLookup_.data());
            // A run takes the first n lights of the shared list, four floats each, so the order of
            // that list matters. The clamp must match the one in Lit, or the count would not fit
            // the program's arrays; lightColor must hold as many entries as lightPos.
            const int n = std::min(r.lights, lightCount);
            if (n > 0) {
                glUniform4fv(glGetUniformLocation(p, "uLightPos"), n, c_.lightPos.data());
                glUniform4fv(glGetUniformLocation(p, "uLightColor"), n, c_.lightColor.data());
            }
            // Uniforms that a variant does not use have location -1, and GL ignores writes to it,
            // so one set of calls serves all variants.
            glUniform1i(glGetUniformLocation(p, "uTex"), 0);
            glUniform1i(glGetUniformLocation(p, "uShadowMap"), 1);
            glDrawArrays(GL_TRIANGLES, r.firstVertex, r.vertexCount);
        }
        // The canvases lie at a fixed depth and their y flip reverses the winding, so depth
        // testing or culling could drop them.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        if (scaled_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo_);
            glBlitFramebuffer(0, 0, c_.renderWidth, c_.renderHeight, 0, 0, c_.outputWidth, c_.outputHeight,
                              GL_COLOR_BUFFER_BIT, c_.filteredUpscale ? GL_LINEAR : GL_NEAREST);
        }
        // This binds the output for reading as well as drawing. After a blit the read side is
        // still the scene target, and the final glReadPixels must read the picture the canvases
        // were drawn into.
        glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
        glViewport(0, 0, c_.outputWidth, c_.outputHeight);
        if (!c_.ui.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(ui_);
            glUniform2f(glGetUniformLocation(ui_, "uScreen"), static_cast<float>(c_.outputWidth),
                        static_cast<float>(c_.outputHeight));
            glBindVertexArray(uiVao_);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(c_.ui.size() / 8));
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the frame
    }

private:
    // The scene's program for one run's lit work, made once per kind of run.
    GLuint Lit(const gfx::DrawnRun& r) {
        // Clamping before the lookup lets runs share a program: with 8 lights in the list, runs
        // asking for 8 and for 12 both get the 8-light variant.
        const int lights = std::min(r.lights, static_cast<int>(c_.lightPos.size() / 4));
        // Without casters no shadow map is created, so a run marked as shadowed falls back to the
        // unshadowed variant.
        const bool shadowed = r.shadowed && !c_.shadowCasters.empty();
        // A new key starts at 0, which is never a valid program name, so 0 means not built yet.
        // The reference lets the assignment below fill the cache entry directly.
        GLuint& p = lit_[{lights, shadowed, r.textured}];
        if (p) return p;
        // The version line must come first in the source, hence the defines after it. Three lights
        // with shadow and no texture give LIGHTS 3, SLOTS 3, SHADOWED 1, TEXTURED 0. SLOTS is at
        // least 1 because GLSL forbids empty arrays; with no lights the loop does not run and only
        // the 0.05 base light remains.
        const std::string defines = "#version 300 es\n#define LIGHTS " + std::to_string(lights) + "\n#define SLOTS " +
                                    std::to_string(std::max(lights, 1)) + "\n#define SHADOWED " +
                                    (shadowed ? "1" : "0") + "\n#define TEXTURED " + (r.textured ? "1" : "0") + "\n";
        // Each light adds the cosine of its angle divided by 1 + squared distance. A light 2 units
        // straight above a surface has d2 = 4 and dot = 2, so it gives 2 * 0.5 / 5 = 0.2. Only
        // light 0 reads the shadow map, and textureProj does the divide by w.
        const std::string fragment = defines + R"(precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uLightPos[SLOTS];
uniform vec4 uLightColor[SLOTS];
uniform mat4 uShadowMatrix;
uniform highp sampler2DShadow uShadowMap;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = vec3(0.05);
    for (int i = 0; i < LIGHTS; i++) {
        vec3 l = uLightPos[i].xyz - vWorld;
        float d2 = dot(l, l);
        float lit = max(dot(n, l), 0.0) * inversesqrt(d2) / (1.0 + d2);
#if SHADOWED
        if (i == 0) lit *= textureProj(uShadowMap, uShadowMatrix * vec4(vWorld, 1.0));
#endif
        light += uLightColor[i].rgb * lit;
    }
#if TEXTURED
    light *= texture(uTex, vUv).rgb;
#endif
    oColor = vec4(light, 1.0);
})";
        // No model matrix is applied: positions and normals must already be in world space, where
        // the lights are.
        p = Program(R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() { vWorld = aPos; vNormal = aNormal; vUv = aUv; gl_Position = uViewProj * vec4(aPos, 1.0); })",
                    fragment.c_str());
        return p;
    }

    // A mipmapped 256 x 256 texture, as the renderer's patterns are, with the same filter.
    static GLuint Checker() {
        std::vector<uint8_t> rgba(256 * 256 * 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Squares are 32 texels wide: (40, 0) gives 1 + 0, odd, so 200; (40, 40) gives 1 +
                // 1, even, so 60.
                const uint8_t g = ((x / 32 + y / 32) % 2) ? 200 : 60;
                uint8_t* px = &rgba[static_cast<size_t>(y * 256 + x) * 4];
                px[0] = px[1] = px[2] = g, px[3] = 255;
            }
        GLuint t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return t;
    }

    static GLuint Shader(GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        // A failed compile prints its log, and the shader's name is returned all the same.
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            std::fprintf(stderr, "anchor shader: %s\n", log);
        }
        return s;
    }
    static GLuint Program(const char* vs, const char* fs) {
        GLuint p = glCreateProgram();
        glAttachShader(p, Shader(GL_VERTEX_SHADER, vs));
        glAttachShader(p, Shader(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(p);
        return p;
    }
    // A vertex array over `data`: position at 0 (2 or 3 floats), normal or colour after it.
    static GLuint Buffer(const std::vector<float>& data, int stride, int normalAt) {
        GLuint vao, vbo;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        const GLsizei bytes = stride * static_cast<GLsizei>(sizeof(float));
        if (normalAt < 0) {  // the canvases: pixel position, then colour after the texture coordinates
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, bytes, nullptr);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(4 * sizeof(float)));
        } else {
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, nullptr);
            if (normalAt > 0) {  // the scene: normal, then texture coordinates
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes,
                                      reinterpret_cast<void*>(static_cast<size_t>(normalAt) * sizeof(float)));
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, bytes,
                                      reinterpret_cast<void*>(static_cast<size_t>(normalAt + 3) * sizeof(float)));
            }
        }
        glBindVertexArray(0);
        return vao;
    }
    // Leaves the new framebuffer bound. Its attachments are reached only through it, so just its
    // name is returned.
    static GLuint Framebuffer(int w, int h, bool depth) {
        GLuint fbo, color;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (depth) {
            GLuint rb;
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        }
        return fbo;
    }

    // Held by reference, so it must outlive this object. Draw takes vertex counts, runs, lights
    // and matrices from it each frame while the vertices were copied at construction, so its lists
    // must not change in between.
    const gfx::DrawnContent& c_;
    std::map<std::tuple<int, bool, bool>, GLuint> lit_;  // by lights, shadowed, textured
    GLuint depth_ = 0, ui_ = 0, scene_ = 0, casters_ = 0, uiVao_ = 0, texture_ = 0;
    // A shadowFbo_ of 0 means there are no casters, and Draw then skips the shadow pass.
    GLuint sceneFbo_ = 0, outputFbo_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
    std::array<float, 16> shadowLookup_{};
    bool scaled_ = false;
};

}  // namespace nw::bench
