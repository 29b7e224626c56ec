#include "engine/gfx/UiLayout.h"

#include "nw/Quaternion.h"

#include "nw/Objects.h"
#include "nw/SceneObject.h"

#include <algorithm>

namespace nw::gfx {
namespace {

float g_minimumScale = 0, g_minimumTextHeight = 0;

// Canvas units, y up, origin at the canvas's bottom left.
struct UnitRect {
    float x, y, w, h;
};

struct Walker {
    std::vector<UiElement>& out;
    float scale;
    float screenHeight;
    // Laid out larger than fitting (the least scale): the screen in canvas units, into which an
    // authored element that fits is moved back when it would cross an edge (with what it holds).
    bool keepOnScreen = false;
    UnitRect screen{};

    void KeepOnScreen(UnitRect& rect, float& pivotX, float& pivotY) const {
        auto shift = [](float at, float size, float lo, float span) {
            if (size > span) return 0.0f;
            if (at < lo) return lo - at;
            if (at + size > lo + span) return lo + span - (at + size);
            return 0.0f;
        };
        const float dx = shift(rect.x, rect.w, screen.x, screen.w), dy = shift(rect.y, rect.h, screen.y, screen.h);
        rect.x += dx, pivotX += dx;
        rect.y += dy, pivotY += dy;
    }

    ScreenRect ToPixels(const UnitRect& r) const {
        return {r.x * scale, screenHeight - (r.y + r.h) * scale, r.w * scale, r.h * scale};
    }

    void Walk(SceneObject& o, const UnitRect& parent, Quaternion parentTurn = Quaternion::Identity()) {
        if (!o.activeSelf()) return;
        UnitRect rect = parent;
        Quaternion turn = parentTurn;
        float pivotX = parent.x + parent.w / 2, pivotY = parent.y + parent.h / 2;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            float ax0 = parent.x + rt->anchorMin.x * parent.w, ay0 = parent.y + rt->anchorMin.y * parent.h;
            float ax1 = parent.x + rt->anchorMax.x * parent.w, ay1 = parent.y + rt->anchorMax.y * parent.h;
            float w = (ax1 - ax0) + rt->sizeDelta.x, h = (ay1 - ay0) + rt->sizeDelta.y;
            float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x;
            float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y;
            // Code that places an element by its world position (a marker over a point of the
            // world) gives screen pixels, origin bottom left: that is where its pivot goes.
            // Authored layouts leave transform positions at zero and place by anchors.
            const Vector3 local = rt->localPosition();
            const bool placedByCode = local.x != 0 || local.y != 0;
            if (placedByCode) {
                const Vector3 placed = rt->position();
                px = placed.x / scale;
                py = placed.y / scale;
            }
            rect = {px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
            if (keepOnScreen && !placedByCode) KeepOnScreen(rect, px, py);
            turn = parentTurn * rt->localRotation();
            pivotX = px;
            pivotY = py;
        }
        UiElement e{&o, ToPixels(rect), scale};
        // Seen face on, a turn about the view axis rotates the element and a half turn about y
        // mirrors it; both show in where the axes land.
        const Vector3 right = turn * Vector3{1, 0, 0}, up = turn * Vector3{0, 1, 0};
        e.right = {right.x, right.y};
        e.up = {up.x, up.y};
        e.pivotX = pivotX * scale;
        e.pivotY = screenHeight - pivotY * scale;
        out.push_back(e);
        for (Transform* child : o.transform().children()) Walk(child->GetSceneObject(), rect, turn);
    }
};

bool HasCanvasAbove(const SceneObject& o) {
    for (Transform* p = o.transform().parent(); p; p = p->parent())
        if (p->GetSceneObject().GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

void SetLegibility(float minimumScale, float minimumTextHeight) {
    g_minimumScale = std::max(minimumScale, 0.0f);
    g_minimumTextHeight = std::max(minimumTextHeight, 0.0f);
}
float MinimumScale() { return g_minimumScale; }
float MinimumTextHeight() { return g_minimumTextHeight; }

std::vector<UiElement> LayOutCanvases(int screenWidth, int screenHeight) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Objects::FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && !HasCanvasAbove(c->GetSceneObject())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    std::vector<UiElement> out;
    const float W = static_cast<float>(std::max(screenWidth, 1)), H = static_cast<float>(std::max(screenHeight, 1));
    for (Canvas* canvas : canvases) {
        SceneObject& root = canvas->GetSceneObject();
        float refW = kReferenceWidth, refH = kReferenceHeight;
        if (auto* rt = root.GetComponent<RectTransform>(); rt && rt->sizeDelta.x > 0 && rt->sizeDelta.y > 0)
            refW = rt->sizeDelta.x, refH = rt->sizeDelta.y;
        const float fit = std::min(W / refW, H / refH);
        float scale = std::max(fit, g_minimumScale) * (canvas->scaleFactor > 0 ? canvas->scaleFactor : 1);
        Walker walker{out, scale, H};
        // The root spans the screen; its children lay out against it.
        UnitRect full{0, 0, W / scale, H / scale};
        walker.keepOnScreen = g_minimumScale > fit;
        walker.screen = full;
        out.push_back({&root, walker.ToPixels(full), scale});
        // It shares its centre with the authored layout, so centre-anchored children keep their
        // places and stretched ones reach the screen's edges.
        for (Transform* child : root.transform().children()) walker.Walk(child->GetSceneObject(), full);
    }
    return out;
}

Component* ControlAt(const std::vector<UiElement>& layout, float x, float y) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        SceneObject& o = *it->object;
        if (!o.activeInHierarchy() || !it->rect.Contains(x, y)) continue;
        auto takes = [](SceneObject& s) -> Component* {
            for (Component* c :
                 {static_cast<Component*>(s.GetComponent<Button>()), static_cast<Component*>(s.GetComponent<Toggle>()),
                  static_cast<Component*>(s.GetComponent<Slider>())})
                if (c && c->enabled()) return c;
            return nullptr;
        };
        Image* image = o.GetComponent<Image>();
        bool target = (image && image->enabled() && image->raycastTarget && image->color.a > 0) || takes(o);
        if (!target) continue;
        for (Transform* t = &o.transform(); t; t = t->parent())
            if (Component* c = takes(t->GetSceneObject())) return c;
        return nullptr;  // an image with no control behind it swallows the press
    }
    return nullptr;
}

bool PressAt(const std::vector<UiElement>& layout, float x, float y) {
    Component* c = ControlAt(layout, x, y);
    if (!c) return false;
    if (auto* b = dynamic_cast<Button*>(c)) return b->Press();
    if (auto* t = dynamic_cast<Toggle*>(c)) return t->Press();
    if (auto* s = dynamic_cast<Slider*>(c)) {
        if (!s->interactable || !s->isActiveAndEnabled()) return false;
        for (const UiElement& e : layout)
            if (e.object == &s->GetSceneObject()) {
                s->SetNormalizedValue(std::clamp((x - e.rect.x) / std::max(e.rect.w, 1.0f), 0.0f, 1.0f));
                return true;
            }
    }
    return false;
}

}  // namespace nw::gfx
