#include "world/GMEvent.h"

#include "world/GMEventListener.h"

#include <algorithm>

namespace RAZUDIZ::Gameplay::EventSystem {

void GMEvent::Bind(nw::ClassBuilder<GMEvent>& b) {
    b.Property("ListenerCount", &GMEvent::ListenerCount).Method("Invoke", &GMEvent::Invoke);
}
NW_REGISTER(GMEvent)

void GMEvent::Register(GMEventListener* listener) {
    if (!listener) return;
    if (std::find(listeners.begin(), listeners.end(), nw::Ref<GMEventListener>(listener)) != listeners.end()) return;
    listeners.emplace_back(listener);
}

void GMEvent::Deregister(GMEventListener* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), nw::Ref<GMEventListener>(listener));
    if (it != listeners.end()) listeners.erase(it);
}

void GMEvent::Invoke() {
    // From the last registered to the first. The walk goes over the list as it was when the raise
    // began, and each listener answers only if it is still registered when its turn comes: one
    // that leaves during its own response makes the walk skip nobody, one removed by another's
    // response before its turn stays quiet, and nobody answers twice.
    const std::vector<nw::Ref<GMEventListener>> raised = listeners;
    for (auto it = raised.rbegin(); it != raised.rend(); ++it) {
        GMEventListener* listener = it->Get();
        if (!listener) continue;
        if (std::find(listeners.begin(), listeners.end(), *it) == listeners.end()) continue;
        listener->Respond();
    }
}

}  // namespace RAZUDIZ::Gameplay::EventSystem
