#pragma once
// Opens a web address, bound as the control's argument, in the system's browser.
#include "nw/Component.h"

#include <string>

class OpenURL : public nw::Component {
    NW_COMPONENT(OpenURL, nw::Component)
public:
    static void Bind(nw::ClassBuilder<OpenURL>& b);
    void LoadURL(std::string url);
};
