#pragma once
// The GL objects the renderer's passes share: programs, uploaded meshes and textures, and colour
// targets with an optional depth buffer. Need a current GL ES 3.0 context.
#include "engine/gfx/Meshes.h"
#include "engine/gfx/Textures.h"

#include <GLES3/gl3.h>

#include <string>

namespace nw::gfx {

// A linked program, or 0 with `error` set.
GLuint LinkProgram(GLuint vertexShader, const char* fragmentSource, std::string* error);
// A compiled shader, or 0 with `error` set.
GLuint CompileShader(GLenum kind, const char* source, std::string* error);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};
GpuMesh UploadMesh(const MeshData& data);
void ReleaseMesh(GpuMesh& mesh);

// A mipmapped texture; `repeat` tiles it, else its edges clamp.
GLuint UploadTexture(const Pixels& p, bool repeat);

// A colour target with an optional depth buffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool filtered = false, hasDepth = false;

    void Ensure(int w, int h, bool withDepth, bool linear);
    void Release();
};

}  // namespace nw::gfx
