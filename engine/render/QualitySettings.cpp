#include "nw/Rendering.h"

namespace nw::QualitySettings {
namespace {
const std::vector<std::string> kNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
int g_level = 2;
bool g_shadows = true;
}  // namespace

int GetQualityLevel() { return g_level; }
void SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    g_level = Mathf::Clamp(level, 0, static_cast<int>(kNames.size()) - 1);
}
const std::vector<std::string>& names() { return kNames; }
void SetShadows(bool on) { g_shadows = on; }
bool shadows() { return g_shadows; }

}  // namespace nw::QualitySettings
