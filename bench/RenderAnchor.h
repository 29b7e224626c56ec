#pragma once
// The anchor for the frame benchmarks: the simplest GL ES 3 program that draws what a renderer
// frame drew (the same triangles into the same render size, the same shadow casters into a
// shadow map of the same size, the picture scaled to the output, the canvases' quads in one
// draw), with one directional light and no texture. What the renderer costs beyond it is the
// price of its look. Uploads once; each Draw is one frame, finished.
#include "engine/gfx/Renderer.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

namespace nw::bench {

class RenderAnchor {
public:
    explicit RenderAnchor(const gfx::DrawnContent& c) : c_(c) {
        lit_ = Program(R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() { vNormal = aNormal; gl_Position = uViewProj * vec4(aPos, 1.0); })",
                       R"(#version 300 es
precision mediump float;
in vec3 vNormal;
out vec4 oColor;
void main() { oColor = vec4(vec3(0.1 + 0.8 * max(dot(normalize(vNormal), vec3(0.3, 0.8, 0.5)), 0.0)), 1.0); })");
        depth_ = Program(R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); })",
                         "#version 300 es\nprecision mediump float;\nvoid main() {}\n");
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
        scene_ = Buffer(c.scene, 6, 3);
        casters_ = Buffer(c.shadowCasters, 3, 0);
        uiVao_ = Buffer(c.ui, 8, -1);

        scaled_ = c.renderWidth != c.outputWidth || c.renderHeight != c.outputHeight;
        sceneFbo_ = Framebuffer(c.renderWidth, c.renderHeight, true);
        outputFbo_ = scaled_ ? Framebuffer(c.outputWidth, c.outputHeight, false) : sceneFbo_;
        if (!c.shadowCasters.empty()) {
            GLuint t;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, c.shadowMapSize, c.shadowMapSize, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t, 0);
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
        }
    }

    int sceneVertices() const { return static_cast<int>(c_.scene.size() / 6); }

    void Draw() {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        if (shadowFbo_) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, c_.shadowMapSize, c_.shadowMapSize);
            glClear(GL_DEPTH_BUFFER_BIT);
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
        glUseProgram(lit_);
        glUniformMatrix4fv(glGetUniformLocation(lit_, "uViewProj"), 1, GL_FALSE, c_.viewProj.data());
        glBindVertexArray(scene_);
        glDrawArrays(GL_TRIANGLES, 0, sceneVertices());
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        if (scaled_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo_);
            glBlitFramebuffer(0, 0, c_.renderWidth, c_.renderHeight, 0, 0, c_.outputWidth, c_.outputHeight,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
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
    static GLuint Shader(GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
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
            if (normalAt > 0) {
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes,
                                      reinterpret_cast<void*>(static_cast<size_t>(normalAt) * sizeof(float)));
            }
        }
        glBindVertexArray(0);
        return vao;
    }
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

    const gfx::DrawnContent& c_;
    GLuint lit_ = 0, depth_ = 0, ui_ = 0, scene_ = 0, casters_ = 0, uiVao_ = 0;
    GLuint sceneFbo_ = 0, outputFbo_ = 0, shadowFbo_ = 0;
    bool scaled_ = false;
};

}  // namespace nw::bench
