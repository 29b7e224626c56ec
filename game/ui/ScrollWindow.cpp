/*
 * Turns a scroll value into the index of a first line, then walks the children once to place and
 * switch them. The children are read afresh on each call, so a line added later is placed only by
 * the next SetPosition.
 */
#include "ui/ScrollWindow.h"

#include "nw/SceneObject.h"
#include "nw/Transform.h"
#include "nw/UI.h"

#include <algorithm>
#include <cmath>

void ScrollWindow::Bind(nw::ClassBuilder<ScrollWindow>& b) {
    b.Field("visible", &ScrollWindow::visible)
        .Field("lineHeight", &ScrollWindow::lineHeight)
        .Property("first", &ScrollWindow::first)
        .Method<float>("SetPosition", &ScrollWindow::SetPosition);
}
NW_REGISTER(ScrollWindow)

void ScrollWindow::Start() { SetPosition(0); }

void ScrollWindow::SetPosition(float value) {
    const std::vector<nw::Transform*> lines = transform().children();
    const int count = static_cast<int>(lines.size());
    const int shown = std::max(visible, 0);
    // A value that is not finite goes to the top, since clamping would let NaN through into the
    // rounding.
    const float at = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    first_ = static_cast<int>(std::lround(at * static_cast<float>(std::max(count - shown, 0))));
    for (int i = 0; i < count; ++i) {
        nw::SceneObject& line = lines[static_cast<size_t>(i)]->GetSceneObject();
        const bool in = i >= first_ && i < first_ + shown;
        if (in)
            if (auto* rect = line.GetComponent<nw::RectTransform>())
                rect->anchoredPosition = {rect->anchoredPosition.x, -lineHeight * static_cast<float>(i - first_)};
        line.SetActive(in);
    }
}
