#pragma once
// What a player sees of the simulated ads: a full-screen ad is a dark page naming its network,
// its kind and unit, the seconds until it closes by itself and a close control; a banner is a
// strip (or rectangle) at its anchor naming its network. They are drawn as an ordinary canvas in
// the persistent scene, made the first time an ad is on the screen, so the window draws them,
// presses reach their close control, and the console and the status line see them as any other
// UI. The networks' own behaviour and the game's log lines do not change; the close control only
// closes the ad sooner, as a player closing it would.
#include "engine/core/Engine.h"
#include "nw/Ref.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

#include <vector>

namespace nw::ads {

class AdNetworks;
class SimulatedNetwork;

class AdScreen final : public FrameService {
public:
    explicit AdScreen(AdNetworks& networks) : networks_(networks) {}
    ~AdScreen() override;
    void AfterUpdate() override;

    // The canvas's root, once made.
    SceneObject* root() const { return root_.Get(); }

private:
    struct Banner {
        Ref<SceneObject> object;
        Ref<Text> label;
    };
    void Build();
    void ShowFullScreen(SimulatedNetwork* network, const void* token);
    Banner& BannerSlot(size_t i);

    AdNetworks& networks_;
    Ref<SceneObject> root_, page_, bannerParent_;
    Ref<Text> network_, kind_, timer_;
    std::vector<Banner> banners_;
    SimulatedNetwork* shownBy_ = nullptr;
    const void* shown_ = nullptr;
};

}  // namespace nw::ads
