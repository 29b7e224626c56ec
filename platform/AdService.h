#pragma once
// The engine's own ad service: placements (by identifier) that become ready after initialisation,
// full-screen shows, and one banner placement. It reports to listeners on the main thread.
#include <string>

namespace nw::ads {

enum class ShowResult { Failed, Skipped, Finished };

class AdServiceListener {
public:
    virtual ~AdServiceListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    // A listener stays registered until removed; remove it before it is destroyed.
    virtual void AddListener(AdServiceListener* listener) = 0;
    virtual void RemoveListener(AdServiceListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // The default placement (the service's first one) is ready to show.
    virtual bool IsReady() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    // Hides the banner; destroy also releases it.
    virtual void HideBanner(bool destroy = false) = 0;
};

// The service the game talks to. Until the engine installs one this is a service that never fills.
AdService& Advertisement();
void SetAdvertisement(AdService* service);

}  // namespace nw::ads
