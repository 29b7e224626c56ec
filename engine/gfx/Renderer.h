#pragma once
// Draws the loaded scenes with the GL ES context current on this thread: each camera into the
// engine's own framebuffer (at the quality level's resolution scale), the picture scaled to the
// output with a vignette, then the canvases in one batched 2D pass. The window presents the
// output; screenshots and tests read it back.
#include "engine/gfx/RenderStages.h"
#include "engine/gfx/Textures.h"
#include "engine/gfx/UiLayout.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nw {
class SceneObject;
}

namespace nw::gfx {

struct FrameStats {
    int cameras = 0, meshes = 0, lights = 0, uiQuads = 0, uiBatches = 0;
    int programChanges = 0;  // scene programs switched between draws
    bool shadowMap = false;
    int renderWidth = 0, renderHeight = 0;
    StageTimes stageMs{};  // each pass's time, filled only while stages are timed
};

// A run of a frame's scene vertices that the same lit work drew: how many lights reached those
// surfaces, whether they read the shadow map, whether they read a texture.
struct DrawnRun {
    int firstVertex = 0, vertexCount = 0, lights = 0;
    bool shadowed = false, textured = false;
};

// What a frame drew for the screen's cameras, as plain triangles: for a benchmark's anchor, a
// program that draws the same with the simplest shader.
struct DrawnContent {
    int renderWidth = 0, renderHeight = 0, outputWidth = 0, outputHeight = 0, shadowMapSize = 0;
    bool filteredUpscale = true;
    std::array<float, 16> viewProj{}, shadowViewProj{};  // column by column
    std::vector<float> scene;  // per vertex: world x, y, z, normal x, y, z, texture u, v; in drawing order
    std::vector<DrawnRun> runs;  // the scene's vertices, run by run
    std::vector<float> lightPos, lightColor;  // the frame's lights: x, y, z, range; r, g, b, spot
    std::vector<float> shadowCasters;  // per vertex: world x, y, z; empty without a shadow map
    std::vector<float> ui;             // per vertex: pixel x, y from the top left, u, v, r, g, b, a
};

// The render resolution's fraction of the output at a quality level (0 to 5).
float ResolutionScale(int qualityLevel);

class Renderer {
public:
    // Needs a current GL ES 3.0 context; null with `error` set when it cannot build its programs.
    static std::unique_ptr<Renderer> Create(std::string* error);
    ~Renderer();

    // Draws a frame of the current scene state into the output (width x height pixels).
    void RenderFrame(int width, int height);
    const FrameStats& stats() const { return stats_; }
    // Times each pass of the frames that follow (waiting for the GL after each: benchmarks only).
    void TimeStages(bool on);
    // Records what the next frame draws into `content` (kept until that frame ends).
    void CaptureNextFrame(DrawnContent* content);
    const std::vector<UiElement>& uiLayout() const { return layout_; }

    // The output of the last frame, rows top-down.
    Pixels ReadPixels() const;
    // Copies the output to the context's default framebuffer (the window), scaled to fit.
    void Present(int windowWidth, int windowHeight) const;
    // The object drawn at a pixel of the last frame's output (from the top left), by drawing
    // the main camera's view again with an id per object; null for none.
    SceneObject* ObjectAt(int x, int y);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    struct Impl;  // the GL state and the passes (RendererImpl.h)

private:
    Renderer();
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    std::vector<UiElement> layout_;
};

}  // namespace nw::gfx
