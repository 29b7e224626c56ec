#pragma once
// Cameras, lights and the quality level. Nothing is drawn headless, but projections and
// settings behave as with a window, using the screen size.
#include "nw/Color.h"
#include "nw/Component.h"
#include "nw/Ray.h"
#include "nw/RenderTexture.h"
#include "nw/Vector.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

enum class LightType { Point, Spot };
template <>
struct EnumNames<LightType> {
    static constexpr std::array<const char*, 2> names{"point", "spot"};
};

// Looks along its transform's forward (+z), y up, left-handed.
class Camera : public Component {
    NW_COMPONENT(Camera, Component)
public:
    static void Bind(ClassBuilder<Camera>& b);

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, in world units
    float depth = 0;
    // What shows where nothing is drawn.
    Color backgroundColor{0.01f, 0.01f, 0.015f, 1};
    // The dark the game is played in: light that reaches everything, and distance fog
    // (squared exponential; 0 turns it off) fading towards fogColor.
    Color ambientLight{0.03f, 0.03f, 0.04f, 1};
    Color fogColor{0.01f, 0.01f, 0.015f, 1};
    float fogDensity = 0.09f;
    // Set: the camera draws into this texture instead of the screen (its aspect follows it).
    std::shared_ptr<RenderTexture> targetTexture;
    // Width, height and depth bits of targetTexture; empty when it draws to the screen.
    std::vector<int> targetTextureSize() const;

    // The first active and enabled camera on an object tagged "MainCamera"; null when none.
    static Camera* main();

    float aspect() const;
    // x, y in pixels from the bottom left; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x, y from 0 to 1 across the view; z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
};

// A point light shines all around; a spot light along its transform's forward, in a cone of
// spotAngle degrees (full angle). Light falls to nothing at range.
class Light : public Component {
    NW_COMPONENT(Light, Component)
public:
    static void Bind(ClassBuilder<Light>& b);

    LightType type = LightType::Point;
    float intensity = 1;
    float range = 10;
    Color color = Color::White();
    float spotAngle = 30;
    bool shadows = false;  // casts shadows when the quality setting allows them
};

// Levels 0 ("Very Low") to 5 ("Ultra"); out-of-range levels are clamped.
namespace QualitySettings {
int GetQualityLevel();
void SetQualityLevel(int level, bool applyExpensiveChanges = true);
const std::vector<std::string>& names();
// What a level draws, in one line the settings screen can show beside its name (for example
// "Half resolution, 2 lights, no shadows, no bloom"); levels out of range are clamped.
const std::string& description(int level);
// Shadows on or off, whatever the level.
void SetShadows(bool on);
bool shadows();
}  // namespace QualitySettings

}  // namespace nw
