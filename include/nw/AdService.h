#pragma once
// The engine's own ad service: placements (by identifier) that become ready after initialisation,
// full-screen shows, and one banner placement. It reports through four signals on the main thread.
#include "nw/Signal.h"

#include <string>

namespace nw::ads {

enum class ShowResult { Failed, Skipped, Finished };

// The four reports in one interface, for a listener that takes them all.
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

    // Raised by the service; handlers connect with an owner and are dropped once it is gone.
    Signal<const std::string&> OnAdsReady;     // placement identifier
    Signal<const std::string&> OnAdsDidError;  // message
    Signal<const std::string&> OnAdsDidStart;  // placement identifier
    Signal<const std::string&, ShowResult> OnAdsDidFinish;

    // Connects all four reports to a listener that lives as long as owner (usually the listener
    // itself); it needs no removal before it is destroyed. A second add for one owner does nothing.
    void AddListener(Ref<Object> owner, AdServiceListener& listener) {
        if (!owner || OnAdsReady.Connected(owner)) return;
        AdServiceListener* l = &listener;
        OnAdsReady.Connect(owner, [l](const std::string& p) { l->OnAdsReady(p); });
        OnAdsDidError.Connect(owner, [l](const std::string& m) { l->OnAdsDidError(m); });
        OnAdsDidStart.Connect(owner, [l](const std::string& p) { l->OnAdsDidStart(p); });
        OnAdsDidFinish.Connect(owner, [l](const std::string& p, ShowResult r) { l->OnAdsDidFinish(p, r); });
    }
    void RemoveListener(Ref<Object> owner) {
        OnAdsReady.DisconnectAll(owner);
        OnAdsDidError.DisconnectAll(owner);
        OnAdsDidStart.DisconnectAll(owner);
        OnAdsDidFinish.DisconnectAll(owner);
    }
    // Listeners added with AddListener whose owner lives.
    int ListenerCount() const { return OnAdsReady.Count(); }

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
