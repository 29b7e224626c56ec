#pragma once
// Cameras, lights and the quality level. Nothing is drawn headless, but projections and
// settings behave as with a window, using the screen size.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ray.h"
#include "platform/Vector.h"

#include <string>
#include <vector>

namespace nw {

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

class Light : public Component {
    NW_COMPONENT(Light, Component)
public:
    static void Bind(ClassBuilder<Light>& b);

    float intensity = 1;
    float range = 10;
    Color color = Color::White();
    float spotAngle = 30;
};

// Levels 0 ("Very Low") to 5 ("Ultra"); out-of-range levels are clamped.
namespace QualitySettings {
int GetQualityLevel();
void SetQualityLevel(int level, bool applyExpensiveChanges = true);
const std::vector<std::string>& names();
// Shadows on or off, whatever the level.
void SetShadows(bool on);
bool shadows();
}  // namespace QualitySettings

}  // namespace nw
