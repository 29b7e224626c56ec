#pragma once
// Reveals a label's text one character at a time each time it is enabled, then shows a button.
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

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
};
