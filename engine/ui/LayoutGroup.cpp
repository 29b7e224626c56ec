/*
 * Places the children of layout groups and keeps scrollbar and scroll area positions between 0 and
 * 1. Enabled groups sit in one shared list, which a frame service walks after the updates,
 * rebuilding each active group that is dirty or whose size or child count has changed. A rebuild
 * gathers the children, measures both axes, then positions both, while a tracker notes which
 * properties the group drives. A scroll area passes its position on to its bars before it tells
 * its own listeners.
 */
#include "nw/Layout.h"

#include "engine/core/Engine.h"
#include "nw/SceneObject.h"

#include <algorithm>

namespace nw {

void RectOffset::Bind(ClassBuilder<RectOffset>& b) {
    b.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}
NW_REGISTER(RectOffset)

void DrivenRectTransformTracker::Add(RectTransform* rect, uint32_t properties) {
    // A rect has one entry, so placing it on both axes merges the two sets of bits instead of
    // adding a second entry.
    for (auto& [r, p] : driven_)
        if (r.Get() == rect) {
            p |= properties;
            return;
        }
    driven_.emplace_back(rect, properties);
}

uint32_t DrivenRectTransformTracker::PropertiesOf(const RectTransform* rect) const {
    for (const auto& [r, p] : driven_)
        if (r.Get() == rect) return p;
    return DrivenTransformProperties::None;
}

void LayoutGroup::Bind(ClassBuilder<LayoutGroup>& b) {
    b.Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Property("minWidth", &LayoutGroup::minWidth)
        .Property("preferredWidth", &LayoutGroup::preferredWidth)
        .Property("minHeight", &LayoutGroup::minHeight)
        .Property("preferredHeight", &LayoutGroup::preferredHeight)
        .Method("Rebuild", &LayoutGroup::Rebuild)
        .Method("SetDirty", &LayoutGroup::SetDirty);
}
NW_REGISTER(LayoutGroup)

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list and the tracker start empty on each pass, so a child that has left or been switched
    // off is no longer placed or reported as driven.
    rectChildren_.clear();
    m_Tracker.Clear();
    for (Transform* child : transform().children()) {
        // NeedsLayout counts children with this same test. If the two differed, the counts would
        // not match and the group would rebuild every frame.
        if (!child->sceneObject()->activeInHierarchy() || !child->IsA<RectTransform>()) continue;
        rectChildren_.push_back(static_cast<RectTransform*>(child));
    }
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const RectTransform* rt = rectTransform();
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    const int anchor = static_cast<int>(childAlignment);
    // The alignment is numbered row by row in threes. A value of 5 gives 5 % 3 = 2, so 1.0 across,
    // and 5 / 3 = 1, so 0.5 down.
    const float alignment = (axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
    // The required space already includes both paddings. With 10 on each side, 100 of content and
    // 200 available, centring gives 10 + (200 - 120) * 0.5 = 50.
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + (available - required) * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (!rect) return;
    using namespace DrivenTransformProperties;
    m_Tracker.Add(rect, Anchors | (axis == 0 ? AnchoredPositionX | SizeDeltaX : AnchoredPositionY | SizeDeltaY));
    if (axis == 0) {
        // Equal anchors cancel the parent's size in RectTransform::rect, so sizeDelta becomes the
        // child's width itself.
        rect->anchorMin.x = rect->anchorMax.x = 0;
        rect->sizeDelta.x = size;
        // The position is that of the pivot, not the left edge: pos 10, size 100 and pivot 0.5
        // give 60.
        rect->anchoredPosition.x = pos + size * rect->pivot.x;
    } else {
        rect->anchorMin.y = rect->anchorMax.y = 1;
        rect->sizeDelta.y = size;
        // Here pos counts down from the top edge while y grows upwards, hence the sign: pos 10,
        // size 40 and pivot 0.5 give -30.
        rect->anchoredPosition.y = -(pos + size * (1 - rect->pivot.y));
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    (axis == 0 ? totalMin_.x : totalMin_.y) = totalMin;
    (axis == 0 ? totalPreferred_.x : totalPreferred_.y) = totalPreferred;
    (axis == 0 ? totalFlexible_.x : totalFlexible_.y) = totalFlexible;
}

void LayoutGroup::Rebuild() {
    // This pass must come first because it fills the child list the others work from.
    CalculateLayoutInputHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutHorizontal();
    SetLayoutVertical();
    // Cleared after the passes, so a dirty mark they set themselves does not cause another rebuild
    // next frame.
    dirty_ = false;
    if (const RectTransform* rt = rectTransform()) laidOutSize_ = rt->rect().size();
    laidOutChildren_ = static_cast<int>(rectChildren_.size());
}

struct LayoutAccess {
    // The enabled groups, so a frame lays out without searching the scenes.
    static std::vector<Ref<LayoutGroup>>& Enabled() {
        static std::vector<Ref<LayoutGroup>> groups;
        return groups;
    }
    // Lays out again when the layout was marked dirty, or the group's size or its children
    // changed since the last layout.
    static bool NeedsLayout(LayoutGroup& g) {
        if (g.dirty_) return true;
        const RectTransform* rt = g.rectTransform();
        if (rt && rt->rect().size() != g.laidOutSize_) return true;
        int children = 0;
        for (Transform* child : g.transform().children())
            children += child->sceneObject()->activeInHierarchy() && child->IsA<RectTransform>();
        // Only the number is compared, so a reorder or a one-for-one swap of children needs
        // SetDirty to be noticed.
        return children != g.laidOutChildren_;
    }
};

void LayoutGroup::OnEnable() {
    SetDirty();
    LayoutAccess::Enabled().emplace_back(this);
}

void LayoutGroup::OnDisable() {
    m_Tracker.Clear();
    std::erase(LayoutAccess::Enabled(), Ref<LayoutGroup>(this));
}

namespace {

// Runs the passes of the groups that need them, after the frame's updates and before drawing.
class LayoutService final : public FrameService {
public:
    void AfterUpdate() override {
        auto& groups = LayoutAccess::Enabled();
        std::erase_if(groups, [](const Ref<LayoutGroup>& g) { return !g; });
        // A group's passes may switch children on or off, and so groups; walk a copy.
        const std::vector<Ref<LayoutGroup>> now = groups;
        // Each group is tested again just before its turn, since an earlier rebuild may have
        // destroyed or disabled it. Groups enabled during the walk wait for the next frame.
        for (const Ref<LayoutGroup>& group : now)
            if (group && group->isActiveAndEnabled() && LayoutAccess::NeedsLayout(*group)) group->Rebuild();
    }
};

// The comma expression registers the service during static initialisation and leaves true as the
// constant's value.
const bool registered = (Engine::RegisterStandardService([](Engine&) -> std::unique_ptr<FrameService> {
                             return std::make_unique<LayoutService>();
                         }),
                         true);

}  // namespace

void Scrollbar::Bind(ClassBuilder<Scrollbar>& b) {
    b.Field("size", &Scrollbar::size)
        .Field("interactable", &Scrollbar::interactable)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Property("value", &Scrollbar::value, &Scrollbar::SetValue);
}
NW_REGISTER(Scrollbar)

void Scrollbar::SetValue(float v) {
    if (!(v >= 0)) v = 0;  // NaN too
    v = std::min(v, 1.0f);
    // An unchanged value raises no event, which also ends the loop when a listener writes the same
    // value back.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void ScrollRect::Bind(ClassBuilder<ScrollRect>& b) {
    b.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition);
}
NW_REGISTER(ScrollRect)

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // NaN fails the comparison and becomes 0, so the equality test below still works; (1.4, -0.2)
    // becomes (1, 0).
    auto unit = [](float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; };
    const Vector2 clamped{unit(position.x), unit(position.y)};
    if (clamped == position_) return;
    position_ = clamped;
    // The position is stored before the bars are told, so a bar listener that writes the same
    // position back stops at the equality test.
    if (horizontalScrollbar) horizontalScrollbar->SetValue(position_.x);
    if (verticalScrollbar) verticalScrollbar->SetValue(position_.y);
    onValueChanged.Invoke(position_);
}

}  // namespace nw
