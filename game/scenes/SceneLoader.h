#pragma once
// Restart, load and load-next through the toolkit's GMSceneManager, for controls to bind.
#include "nw/Component.h"

namespace RAZUDIZ::Utils::MiniComponents::LevelManagement {

class SceneLoader : public nw::Component {
    NW_COMPONENT(SceneLoader, nw::Component)
public:
    static void Bind(nw::ClassBuilder<SceneLoader>& b);

    void LoadScene(int sceneBuildIndex);
    void RestartScene();
    void LoadNextScene();
};

}  // namespace RAZUDIZ::Utils::MiniComponents::LevelManagement
