#pragma once
// What each quality level draws: the render resolution, how many lights reach a surface,
// shadows, the cameras' image effects (the bloom). One table, so that what the settings screen
// says is what the renderer does.
namespace nw::render {

struct QualityLevel {
    float resolutionScale;  // of the output's size
    int lights;             // per surface, nearest and brightest first
    int shadowMapSize;      // 0: no shadows
    bool effects;           // the cameras' image effects
    bool filteredUpscale;   // else scaled up without filtering (blocky, and cheaper)
};

inline constexpr int kQualityLevels = 6;

// Clamped to 0 (Very Low) - 5 (Ultra).
const QualityLevel& QualityLevelAt(int level);

}  // namespace nw::render
