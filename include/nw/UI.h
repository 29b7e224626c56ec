#pragma once
// User interface: rectangles laid out in screen space under a canvas, text, images and the
// controls the player presses and drags. Controls raise their event lists only when the player
// (or the console) changes them through the notifying calls.
#include "nw/Color.h"
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/Transform.h"
#include "nw/Vector.h"

#include <array>
#include <cstdint>
#include <string>

namespace nw {

// A rectangle in a RectTransform's own space (origin at its pivot).
struct Rect {
    NW_STRUCT(Rect)
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    static void Bind(ClassBuilder<Rect>& b);
};

// The transform of user-interface objects: a rectangle anchored to its parent's rectangle.
class RectTransform : public Transform {
    NW_COMPONENT(RectTransform, Transform)
public:
    static void Bind(ClassBuilder<RectTransform>& b);

    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    // The laid-out rectangle: the parent's size spread by the anchors, plus sizeDelta. Without a
    // RectTransform parent the screen is the parent.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
};

// The root of a user-interface tree.
class Canvas : public Component {
    NW_COMPONENT(Canvas, Component)
public:
    static void Bind(ClassBuilder<Canvas>& b);
    int sortingOrder = 0;
    float scaleFactor = 1;
};

// Where text sits in its rectangle.
enum class TextAnchor : int32_t {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"upper-left",  "upper-center", "upper-right",
                                                      "middle-left", "middle-center", "middle-right",
                                                      "lower-left",  "lower-center", "lower-right"};
};

// A simple image fills its rectangle; a filled one shows fillAmount of it, from the left.
enum class ImageType { Simple, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<const char*, 2> names{"simple", "filled"};
};

// Text wraps at its rectangle's width and is placed in it by alignment.
class Text : public Component {
    NW_COMPONENT(Text, Component)
public:
    static void Bind(ClassBuilder<Text>& b);

    const std::string& text() const { return text_; }
    void SetText(const std::string& value) { text_ = value; }
    Color color = Color::White();
    int fontSize = 14;  // pixel height at the canvas's reference resolution
    TextAnchor alignment = TextAnchor::MiddleCenter;

private:
    std::string text_;
};

class Image : public Component {
    NW_COMPONENT(Image, Component)
public:
    static void Bind(ClassBuilder<Image>& b);

    // How much of a filled image shows, always within [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    Color color = Color::White();
    // A procedural sprite ("blood", "circle", "glow", or a texture pattern) or a PNG under the
    // content folder; empty fills the rectangle with the colour.
    std::string sprite;
    ImageType type = ImageType::Simple;
    // Whether it takes presses (and so covers what lies under it); a drawn-on decoration does not.
    bool raycastTarget = true;

private:
    float fillAmount_ = 1;
};

class Slider : public Component {
    NW_COMPONENT(Slider, Component)
public:
    static void Bind(ClassBuilder<Slider>& b);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    EventList<float> onValueChanged;

    // Always within [minValue, maxValue] (and whole when wholeNumbers is set), also after the
    // range has changed.
    float value() const { return Clamp(value_); }
    // Raises onValueChanged when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float Clamp(float v) const;
    float value_ = 0;
};

class Toggle : public Component {
    NW_COMPONENT(Toggle, Component)
public:
    static void Bind(ClassBuilder<Toggle>& b);

    bool interactable = true;
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // What a click does: flips the state, when interactable and active and enabled. Returns
    // whether it reacted.
    bool Press();

private:
    bool isOn_ = true;
};

class Button : public Component {
    NW_COMPONENT(Button, Component)
public:
    static void Bind(ClassBuilder<Button>& b);

    bool interactable = true;
    EventList<> onClick;
    // Raised instead when a click reaches it while it is active but not interactable, so that a
    // refused click can answer (a locked level says why).
    EventList<> onRefusedClick;

    // What a click does: raises onClick, only when interactable and active and enabled.
    // Returns whether it fired.
    bool Press();
};

// A panel that needs the pointer: while one is active and enabled, a first-person view that
// holds the pointer for looking lets it go, shown, so the panel's controls can be clicked
// (a level's "Get ready", an ad over the game).
class PointerPanel : public Component {
    NW_COMPONENT(PointerPanel, Component)
public:
    static void Bind(ClassBuilder<PointerPanel>& b);
    void OnEnable() override;
    void OnDisable() override;
    // Whether any is open now, in any loaded scene.
    static bool AnyOpen();
};

// The output surface. Headless runs of the game use 1280x720 unless told otherwise.
namespace Screen {
int width();
int height();
void SetResolution(int width, int height, bool fullscreen = false);
bool fullScreen();
}  // namespace Screen

}  // namespace nw
