#include "nw/UI.h"

#include <algorithm>
#include <vector>

namespace nw {

namespace {
// The open ones, held weakly: a panel destroyed with its scene drops out by itself.
std::vector<Ref<PointerPanel>>& Open() {
    static std::vector<Ref<PointerPanel>> open;
    return open;
}
}  // namespace

void PointerPanel::Bind(ClassBuilder<PointerPanel>&) {}
NW_REGISTER(PointerPanel)

void PointerPanel::OnEnable() { Open().push_back(this); }

void PointerPanel::OnDisable() {
    std::erase_if(Open(), [this](const Ref<PointerPanel>& r) { return !r || r.Get() == this; });
}

bool PointerPanel::AnyOpen() {
    auto& open = Open();
    std::erase_if(open, [](const Ref<PointerPanel>& r) { return !r; });
    return std::any_of(open.begin(), open.end(), [](const Ref<PointerPanel>& r) { return r->isActiveAndEnabled(); });
}

}  // namespace nw
