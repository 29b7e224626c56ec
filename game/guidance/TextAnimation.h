#pragma once
// Reveals a label's text one character at a time each time it is enabled, then shows a button.
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

#include <string>

class TextAnimation : public nw::Component {
    NW_COMPONENT(TextAnimation, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TextAnimation>& b);

    nw::Ref<nw::SceneObject> ButtonObj;  // optional: hidden while typing, shown when done
    nw::Ref<nw::Text> _text;

    void OnEnable() override;

private:
    nw::Routine TypeText();

    std::string str;
    std::string typed_;  // what the routine last wrote, to tell a cut-off typing from new text
};
