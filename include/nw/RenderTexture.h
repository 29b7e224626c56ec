#pragma once
// An image a camera or a full-screen pass draws into, and that materials can show. Headless runs
// keep the size and draw nothing; the renderer gives each texture its GPU image on first use.
#include <cstdint>
#include <memory>

namespace nw {

class RenderTexture {
public:
    // Sides below 1 pixel count as 1; depth is the depth buffer's bits (0 for none, else 16/24/32).
    RenderTexture(int width, int height, int depth = 0);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // Unique for the run: the renderer keys its GPU images by it.
    uint64_t id() const { return id_; }
    // Drops the GPU image; the next use builds a fresh one.
    void Release();
    // Counts releases, so the renderer knows when to drop what it holds.
    uint32_t releases() const { return releases_; }

    // A texture from the pool of free ones of this size and depth, or a new one. Give it back
    // with ReleaseTemporary; textures never handed out by GetTemporary are ignored there.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Handed out and not yet given back, and waiting in the pool.
    static int temporariesInUse();
    static int temporariesFree();

private:
    int width_, height_, depth_;
    uint64_t id_;
    uint32_t releases_ = 0;
};

}  // namespace nw
