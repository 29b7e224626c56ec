#pragma once
// The simulated engine ad service. Its placements (as set up on the publisher's dashboard) start
// loading when the service is initialised and load again after each show. It serves test ads
// only: initialised without test mode, every placement reports an error.
#include "engine/ads/SimulatedNetwork.h"
#include "nw/AdService.h"

#include <map>

namespace nw::ads {

class SimAdService final : public SimulatedNetwork, public AdService {
public:
    explicit SimAdService(uint64_t seed);

    // The dashboard's placements; the first one is the default placement.
    std::vector<std::string> placements;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner(bool destroy) override;

    bool initialized() const { return initialized_; }
    bool testMode() const { return testMode_; }
    size_t listenerCount() const { return static_cast<size_t>(ListenerCount()); }
    bool bannerOnScreen() const { return bannerVisible_ && bannerLoaded_; }
    std::vector<ShownBanner> BannersOnScreen() const override;

private:
    bool Known(const std::string& placementId) const;
    void StartLoad(const std::string& placementId);

    std::map<std::string, bool> ready_;
    std::map<std::string, char> showing_;  // per placement, the token of its show on the screen
    bool initialized_ = false;
    bool testMode_ = false;
    std::string bannerPlacement_;
    bool bannerVisible_ = false, bannerLoaded_ = false, bannerLoading_ = false;
};

}  // namespace nw::ads
