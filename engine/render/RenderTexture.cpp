#include "platform/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace nw {

namespace {
std::atomic<uint64_t> g_nextId{1};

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

void RenderTexture::Release() { ++releases_; }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
    Pool& pool = ThePool();
    const RenderTexture wanted(width, height, depth);  // sizes clamped as any texture's
    auto it = std::find_if(pool.free.begin(), pool.free.end(), [&](const auto& t) {
        return t->width() == wanted.width() && t->height() == wanted.height() && t->depth() == wanted.depth();
    });
    std::shared_ptr<RenderTexture> t;
    if (it != pool.free.end()) {
        t = *it;
        pool.free.erase(it);
    } else {
        t = std::make_shared<RenderTexture>(width, height, depth);
    }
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
