#pragma once
// The three ad networks of a run. Creating an AdNetworks installs its simulated networks behind
// nw/MobileAds.h, AdService.h and AdMediation.h and joins the engine's frame loop;
// destroying it puts back the networks that never fill. Create it after the engine and let it go
// before the engine:
//
//   nw::Engine engine(options);
//   nw::ads::AdNetworks networks(engine);   // reads the "simulation" section of content/ads.json
#include "engine/ads/AdScreen.h"
#include "engine/ads/SimAdMediation.h"
#include "engine/ads/SimAdService.h"
#include "engine/ads/SimMobileAds.h"

#include <string_view>

namespace nw::ads {

class AdNetworks {
public:
    explicit AdNetworks(Engine& engine);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    SimMobileAds& mobile() { return mobile_; }
    SimAdService& service() { return service_; }
    SimAdMediation& mediation() { return mediation_; }
    // The placeholders a player sees for the ads on the screen.
    AdScreen& screen() { return screen_; }
    // "mobile", "service" or "mediation"; null for any other name.
    SimulatedNetwork* Find(std::string_view name);

    // The networks installed last, or null.
    static AdNetworks* Current();

private:
    void ApplyConfiguration();
    Engine& engine_;
    SimMobileAds mobile_;
    SimAdService service_;
    SimAdMediation mediation_;
    AdScreen screen_{*this};  // after the networks: it shows what they did this frame
    AdNetworks* previous_ = nullptr;
};

}  // namespace nw::ads
