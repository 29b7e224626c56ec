/*
 * Brings up the simulated ad networks for a run and takes them down again. Construction applies
 * the "simulation" section, hands the networks and the screen to the engine, then installs the
 * networks behind the global accessors that game code calls. Destruction uninstalls only what is
 * still installed from this instance. ApplyConfiguration looks up each key of the section with
 * Find and lets ApplySimSettings check and store that network's block, so one bad block leaves the
 * others unaffected.
 */
#include "engine/ads/AdNetworks.h"

#include "engine/ads/AdSettingsFile.h"
#include "nw/Log.h"

namespace nw::ads {

namespace {
AdNetworks* g_current = nullptr;

// Reads one network's block of the "simulation" section; reports the first bad entry.
bool ApplySimSettings(const Json& j, SimSettings& s, std::vector<std::string>* placements, const std::string& where,
                      std::string* error) {
    if (!j.is_object()) {
        *error = where + ": expected an object, found " + DescribeJson(j);
        return false;
    }
    // Entries are collected in copies and stored only after the whole block has passed, so a bad
    // "failure" after a good "fill" leaves both at their earlier values.
    SimSettings next = s;
    std::vector<std::string> nextPlacements = placements ? *placements : std::vector<std::string>{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = where + "/" + it.key();
        const Json& v = it.value();
        if (it.key() == "fill") {
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
                *error = at + ": expected a number from 0 to 1, found " + DescribeJson(v);
                return false;
            }
            next.fillRate = v.get<float>();
        } else if (it.key() == "delayFrames" || it.key() == "showFrames") {
            // The range is tested on the 64-bit value before it is read as an int, so 5000000000
            // is refused here instead of being narrowed. A fraction such as 2.5 fails the integer
            // test.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000) {
                *error = at + ": expected a whole number of frames from 0 to 1000000, found " + DescribeJson(v);
                return false;
            }
            (it.key() == "delayFrames" ? next.loadDelayFrames : next.showFrames) = v.get<int>();
        } else if (it.key() == "failure") {
            if (!v.is_string()) {
                *error = at + ": expected text, found " + DescribeJson(v);
                return false;
            }
            next.failureMessage = v.get<std::string>();
        } else if (it.key() == "placements" && placements) {
            // A caller that passes no placement list never gets here: for its network the key
            // "placements" ends as an unknown setting.
            if (!v.is_array()) {
                *error = at + ": expected an array of placement names, found " + DescribeJson(v);
                return false;
            }
            // The array replaces the names held so far and does not add to them; an empty array
            // leaves none.
            nextPlacements.clear();
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string()) {
                    *error = at + "/" + std::to_string(i) + ": expected text, found " + DescribeJson(v[i]);
                    return false;
                }
                nextPlacements.push_back(v[i].get<std::string>());
            }
        } else {
            *error = at + ": unknown setting";
            return false;
        }
    }
    s = next;
    if (placements) *placements = nextPlacements;
    return true;
}
}  // namespace

AdNetworks::AdNetworks(Engine& engine)
    : engine_(engine),
      mobile_(engine.options().seed),
      service_(engine.options().seed),
      mediation_(engine.options().seed) {
    ApplyConfiguration();
    engine_.AddService(&mobile_);
    engine_.AddService(&service_);
    engine_.AddService(&mediation_);
    engine_.AddService(&screen_);
    SetMobileAds(&mobile_);
    SetAdvertisement(&service_);
    SetAdMediation(&mediation_);
    previous_ = g_current;
    g_current = this;
}

AdNetworks::~AdNetworks() {
    // The networks leave the engine by themselves (if it is still there): see FrameService.
    if (&MobileAds() == &mobile_) SetMobileAds(nullptr);
    // Comparing addresses leaves alone a network that someone else has installed since. With
    // nothing installed, the accessor returns its fallback, whose address never matches.
    if (&Advertisement() == &service_) SetAdvertisement(nullptr);
    if (&AdMediation() == &mediation_) SetAdMediation(nullptr);
    if (g_current == this) g_current = previous_;
}

AdNetworks* AdNetworks::Current() { return g_current; }

// Names are matched exactly, including case. The keys of the "simulation" section and the
// console's NETWORK word both come through here.
SimulatedNetwork* AdNetworks::Find(std::string_view name) {
    if (name == "mobile") return &mobile_;
    if (name == "service") return &service_;
    if (name == "mediation") return &mediation_;
    return nullptr;
}

void AdNetworks::ApplyConfiguration() {
    const Json* doc = AdSettingsDocument();
    // A missing document or section is no error at this point: the networks keep the settings they
    // were built with.
    if (!doc || !doc->contains("simulation")) return;
    const Json& sim = (*doc)["simulation"];
    const std::string file = AdSettingsPath();
    if (!sim.is_object()) {
        Log::Error("{}: /simulation: expected an object, found {}; the simulated networks keep their defaults", file,
                   DescribeJson(sim));
        return;
    }
    for (auto it = sim.begin(); it != sim.end(); ++it) {
        SimulatedNetwork* net = Find(it.key());
        // Made anew for each key, so one network's message cannot carry over to the next. An empty
        // string means success, which is why the result of ApplySimSettings is not looked at.
        std::string error;
        if (!net) {
            error = "/simulation/" + it.key() + ": unknown network (expected mobile, service or mediation)";
        } else {
            ApplySimSettings(it.value(), net->settings(), net == &service_ ? &service_.placements : nullptr,
                             "/simulation/" + it.key(), &error);
        }
        if (!error.empty()) Log::Error("{}: {}; that network keeps its defaults", file, error);
    }
}

}  // namespace nw::ads
