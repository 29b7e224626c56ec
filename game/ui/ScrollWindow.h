#pragma once
// A long list seen through a window of a few lines: of its object's children, the `visible` ones
// from the scroll position on are shown, stacked from the top, and the rest are switched off. A
// scroll bar's value (0 the top, 1 the end) sets the position; the list needs no clipping.
#include "nw/Component.h"

class ScrollWindow : public nw::Component {
    NW_COMPONENT(ScrollWindow, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ScrollWindow>& b);

    int visible = 6;
    float lineHeight = 44;  // canvas units from one line's place to the next

    void Start() override;
    // 0 shows the first lines, 1 the last; values outside are held to that range.
    void SetPosition(float value);
    int first() const { return first_; }

private:
    int first_ = 0;
};
