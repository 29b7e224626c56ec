#pragma once
// An event channel: a shared data asset that scene objects raise and answer. Every scene that
// names the channel shares the one instance, so a listener in one level and a raiser in another
// meet through it.
#include "nw/Asset.h"
#include "nw/Ref.h"

#include <vector>

namespace RAZUDIZ::Gameplay::EventSystem {

class GMEventListener;

class GMEvent : public nw::Asset {
    NW_ASSET(GMEvent, nw::Asset)
public:
    static void Bind(nw::ClassBuilder<GMEvent>& b);

    // Appends the listener unless it is already registered.
    virtual void Register(GMEventListener* listener);
    // Removes the listener if it is registered.
    virtual void Deregister(GMEventListener* listener);
    // Calls every listener's response, from the last registered to the first.
    virtual void Invoke();

    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    const std::vector<nw::Ref<GMEventListener>>& Listeners() const { return listeners; }

protected:
    // In order of registration. A listener destroyed without being disabled reads as absent and
    // is skipped.
    std::vector<nw::Ref<GMEventListener>> listeners;
};

}  // namespace RAZUDIZ::Gameplay::EventSystem
