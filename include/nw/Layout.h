#pragma once
// The UI layout system: layout groups arrange the rectangles of their children. The system runs
// four passes on a group whose layout is dirty, before the frame is drawn: the horizontal size
// pass, the vertical size pass, then placement along x and along y. Derived groups override the
// passes; the base supplies padding, alignment, the child list and the placement helpers.
#include "nw/Component.h"
#include "nw/UI.h"
#include "nw/Vector.h"

#include <cstdint>
#include <vector>

namespace nw {

struct RectOffset {
    NW_STRUCT(RectOffset)
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    static void Bind(ClassBuilder<RectOffset>& b);
};

// TextAnchor (where children sit) comes from nw/UI.h, shared with text alignment.

// Which properties of a child rectangle a layout group sets (and so owns).
namespace DrivenTransformProperties {
enum : uint32_t {
    None = 0,
    AnchoredPositionX = 1u << 1,
    AnchoredPositionY = 1u << 2,
    AnchorMinX = 1u << 8,
    AnchorMinY = 1u << 9,
    AnchorMaxX = 1u << 10,
    AnchorMaxY = 1u << 11,
    SizeDeltaX = 1u << 12,
    SizeDeltaY = 1u << 13,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    Anchors = AnchorMinX | AnchorMinY | AnchorMaxX | AnchorMaxY,
    SizeDelta = SizeDeltaX | SizeDeltaY,
};
}  // namespace DrivenTransformProperties

class DrivenRectTransformTracker {
public:
    void Add(RectTransform* rect, uint32_t properties);
    void Clear() { driven_.clear(); }
    // What is driven on a rectangle (None when it is not tracked).
    uint32_t PropertiesOf(const RectTransform* rect) const;
    int Count() const { return static_cast<int>(driven_.size()); }

private:
    std::vector<std::pair<Ref<RectTransform>, uint32_t>> driven_;
};

class LayoutGroup : public Component {
    NW_COMPONENT(LayoutGroup, Component)
public:
    static void Bind(ClassBuilder<LayoutGroup>& b);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The passes. The base horizontal size pass gathers the children that take part in layout.
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() {}
    virtual void SetLayoutHorizontal() {}
    virtual void SetLayoutVertical() {}

    // What the size passes reported.
    float minWidth() const { return totalMin_.x; }
    float preferredWidth() const { return totalPreferred_.x; }
    float flexibleWidth() const { return totalFlexible_.x; }
    float minHeight() const { return totalMin_.y; }
    float preferredHeight() const { return totalPreferred_.y; }
    float flexibleHeight() const { return totalFlexible_.y; }

    // The children that take part in layout: active ones with a rectangle transform, in order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    const DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    bool IsDirty() const { return dirty_; }
    void SetDirty() { dirty_ = true; }
    // Runs the four passes now.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform* rectTransform() const;
    // Where a block of the given size starts along an axis: the padding before it plus the
    // alignment's share of the free space.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child from the parent's left edge (axis 0) or top edge (axis 1).
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Stores a changed value and marks the layout dirty; an equal value changes nothing.
    template <typename T>
    void SetProperty(T& current, T value) {
        if (current == value) return;
        current = value;
        SetDirty();
    }

    DrivenRectTransformTracker m_Tracker;

private:
    friend struct LayoutAccess;
    std::vector<RectTransform*> rectChildren_;  // valid during the passes
    Vector2 totalMin_{}, totalPreferred_{}, totalFlexible_{};
    bool dirty_ = true;
    // What the last layout was made for: a change of size or children lays out again.
    Vector2 laidOutSize_{-1, -1};
    int laidOutChildren_ = -1;
};

// Scroll bars: a handle position in [0, 1].
class Scrollbar : public Component {
    NW_COMPONENT(Scrollbar, Component)
public:
    static void Bind(ClassBuilder<Scrollbar>& b);

    float size = 0.2f;
    bool interactable = true;
    EventList<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to [0, 1]; raises onValueChanged when it changes.
    void SetValue(float v);

private:
    float value_ = 0;
};

// A scroll view: its content's position as a normalised 2D position in [0, 1] on each axis.
class ScrollRect : public Component {
    NW_COMPONENT(ScrollRect, Component)
public:
    static void Bind(ClassBuilder<ScrollRect>& b);

    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    EventList<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return position_; }
    // Clamped to [0, 1] on each axis; moves the bars and raises onValueChanged on a change.
    void SetNormalizedPosition(Vector2 position);

private:
    Vector2 position_{0, 1};
};

}  // namespace nw
