#pragma once
// The splash screen: five loading messages 5 s apart while a bar fills over 25 s, then the scene
// named by levelName.
#include "nw/Component.h"
#include "nw/Routine.h"
#include "nw/UI.h"

#include <string>

class SplashScript : public nw::Component {
    NW_COMPONENT(SplashScript, nw::Component)
public:
    static void Bind(nw::ClassBuilder<SplashScript>& b);

    nw::Ref<nw::Text> timepassStrings;
    std::string levelName;
    nw::Ref<nw::Slider> sld;

    void Start() override;
    void Update() override;

protected:
    nw::Routine LoadGame(std::string sceneName);
};
