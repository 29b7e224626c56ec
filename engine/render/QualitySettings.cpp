/*
 * Holds the table of quality levels together with their names, descriptions and the current
 * choice. One index means the same level in all three lists, so a new level needs an entry in
 * each, and kQualityLevels must match. Levels out of range are clamped, not refused.
 */
#include "engine/render/QualityLadder.h"
#include "nw/Rendering.h"

#include <array>

namespace nw {
namespace render {
namespace {
// Each step up costs more of the frame; the software renderer pays for every pixel and light.
constexpr std::array<QualityLevel, kQualityLevels> kLadder{{
    {0.5f, 2, 0, false, false},
    {0.6f, 4, 0, true, false},
    {0.75f, 6, 512, true, true},
    {0.85f, 8, 512, true, true},
    {1.0f, 8, 512, true, true},
    {1.0f, 8, 1024, true, true},
}};
}  // namespace

const QualityLevel& QualityLevelAt(int level) { return kLadder[static_cast<size_t>(Mathf::Clamp(level, 0, kQualityLevels - 1))]; }

}  // namespace render

namespace QualitySettings {
namespace {
const std::vector<std::string> kNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
// Written by hand from kLadder: {0.6, 4, 0, true} reads as 60%, 4 lights, no shadows, bloom.
// Change both together.
const std::vector<std::string> kDescriptions{
    "Half resolution, 2 lights, no shadows, no bloom",
    "60% resolution, 4 lights, no shadows, bloom",
    "75% resolution, 6 lights, shadows, bloom",
    "85% resolution, 8 lights, shadows, bloom",
    "Full resolution, 8 lights, shadows, bloom",
    "Full resolution, 8 lights, sharp shadows, bloom",
};
int g_level = 2;
bool g_shadows = true;
}  // namespace

int GetQualityLevel() { return g_level; }
void SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    g_level = Mathf::Clamp(level, 0, static_cast<int>(kNames.size()) - 1);
}
const std::vector<std::string>& names() { return kNames; }
const std::string& description(int level) {
    return kDescriptions[static_cast<size_t>(Mathf::Clamp(level, 0, static_cast<int>(kDescriptions.size()) - 1))];
}
// Kept apart from the level: changing the level leaves this switch as it was.
void SetShadows(bool on) { g_shadows = on; }
bool shadows() { return g_shadows; }

}  // namespace QualitySettings
}  // namespace nw
