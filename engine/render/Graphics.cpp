/*
 * Keeps a short history of blits and forwards each one to the installed backend, if any. Both Blit
 * overloads go through Run, which copies the sizes, shader name and float values into the record,
 * so later changes to the material do not alter it. The base ImageEffect is a plain copy from
 * source to destination.
 */
#include "engine/render/BlitBackend.h"
#include "nw/ImageEffect.h"

namespace nw {

namespace {
gfx::BlitBackend* g_backend = nullptr;
std::vector<Graphics::BlitRecord> g_recent;
constexpr size_t kKeep = 256;

void Run(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
         const Material* material, int pass) {
    if (!source || !destination) return;
    Graphics::BlitRecord r{source->width(), source->height(), destination->width(), destination->height(),
                           material ? pass : -1, material ? material->shader : std::string(),
                           material ? material->floats() : std::map<int, float>{}};
    // Dropping the oldest first keeps the list at 256 or fewer, in the order drawn.
    if (g_recent.size() >= kKeep) g_recent.erase(g_recent.begin());
    g_recent.push_back(std::move(r));
    if (g_backend) g_backend->Blit(*source, *destination, material, pass);
}
}  // namespace

// The pointer is not owned: pass null before the backend is destroyed.
void gfx::SetBlitBackend(BlitBackend* backend) { g_backend = backend; }

void Graphics::Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material& material, int pass) {
    Run(source, destination, &material, pass);
}

void Graphics::Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination) {
    Run(source, destination, nullptr, -1);
}

const std::vector<Graphics::BlitRecord>& Graphics::RecentBlits() { return g_recent; }
void Graphics::ClearRecentBlits() { g_recent.clear(); }

void ImageEffect::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
    Graphics::Blit(source, destination);
}
NW_REGISTER(ImageEffect)

}  // namespace nw
