#pragma once
// What the loading screen shows: once the screen is up for a request it fires onShown, which the
// scene data binds to RirodSceneLoader.Load so the load starts only after the screen covers the
// scene. A load that shows the screen itself (LoadScene, LoadObjects called directly) is already
// running: starting another from here would run a staged load beside it.
#include "nw/Component.h"
#include "nw/EventList.h"

class LoadingScreenContent : public nw::Component {
    NW_COMPONENT(LoadingScreenContent, nw::Component)
public:
    static void Bind(nw::ClassBuilder<LoadingScreenContent>& b) {
        b.Field("onShown", &LoadingScreenContent::onShown);
    }

    nw::EventList<> onShown;

    void OnEnable() override;
};
