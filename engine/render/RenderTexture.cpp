/*
 * Creates render textures, lends temporary ones from a pool and lists the ids whose GPU images can
 * be freed. Releasing or destroying a texture only queues its id; TakeDroppedRenderTextures hands
 * the queue over and empties it.
 */
#include "nw/RenderTexture.h"

#include "engine/render/RenderTextureDrops.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace nw {

namespace {
// Ids are not reused, so a queued id cannot mean a newer texture.
std::atomic<uint64_t> g_nextId{1};
std::vector<uint64_t> g_dropped;

struct Pool {
    std::vector<std::shared_ptr<RenderTexture>> free, inUse;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(std::max(0, depth)), id_(g_nextId++) {}

RenderTexture::~RenderTexture() { g_dropped.push_back(id_); }

// The object keeps its id, which is queued again on destruction, so whoever takes the list must
// accept repeats.
void RenderTexture::Release() {
    ++releases_;
    g_dropped.push_back(id_);
}

std::vector<uint64_t> gfx::TakeDroppedRenderTextures() { return std::exchange(g_dropped, {}); }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
    Pool& pool = ThePool();
    // Sizes clamped as any texture's.
    const int w = std::max(1, width), h = std::max(1, height), d = std::max(0, depth);
    // Compares clamped sizes because textures store them: a request for 0 x 64 is kept as 1 x 64.
    // A reused texture is not cleared here.
    auto it = std::find_if(pool.free.begin(), pool.free.end(),
                           [&](const auto& t) { return t->width() == w && t->height() == h && t->depth() == d; });
    std::shared_ptr<RenderTexture> t;
    if (it != pool.free.end()) {
        t = *it;
        pool.free.erase(it);
    } else {
        t = std::make_shared<RenderTexture>(width, height, depth);
    }
    // The pool keeps a share, so a texture lives until ReleaseTemporary even if the borrower drops
    // its pointer.
    pool.inUse.push_back(t);
    return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    Pool& pool = ThePool();
    auto it = std::find(pool.inUse.begin(), pool.inUse.end(), texture);
    if (it == pool.inUse.end()) return;  // not ours, or given back already
    pool.free.push_back(*it);
    pool.inUse.erase(it);
    // A pool that only grows would keep every size ever asked for.
    if (pool.free.size() > 16) pool.free.erase(pool.free.begin());
}

int RenderTexture::temporariesInUse() { return static_cast<int>(ThePool().inUse.size()); }
int RenderTexture::temporariesFree() { return static_cast<int>(ThePool().free.size()); }

}  // namespace nw
