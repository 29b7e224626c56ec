/*
 * Keeps a reference to the label on its own object, through which the quest manager writes the
 * objective.
 */
#pragma once
// The heads-up label that shows the current objective.
#include "nw/UI.h"
#include "ui/GMUIElement.h"

class QuestTextDisplay : public RAZUDIZ::UI::GMUIElement {
    NW_COMPONENT(QuestTextDisplay, RAZUDIZ::UI::GMUIElement)
public:
    static void Bind(nw::ClassBuilder<QuestTextDisplay>& b);

    // Null before Awake, or when the object has no label.
    nw::Text* Text() const { return text_.Get(); }

protected:
    void Awake() override;
    void SetText(nw::Text* label) { text_ = label; }

private:
    nw::Ref<nw::Text> TextRef() const { return text_; }
    nw::Ref<nw::Text> text_;
};
