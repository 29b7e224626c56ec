// The console commands for the simulated ad networks, added to the console's command table here
// (NETWORK is mobile, service or mediation):
//   ads NETWORK                       print the network's settings
//   ads NETWORK fill F                fill rate, 0 to 1
//   ads NETWORK delay N               frames from a load to its answer
//   ads NETWORK close N               frames a shown full-screen ad stays up
//   ads NETWORK fail TEXT...          message of a failed load
//   ads NETWORK reward on|off         whether rewarded ads earn their reward before closing
//   ads NETWORK log                   print what the network was asked and did
//   expect-ad NETWORK OP KIND COUNT   OP: asked (load requests), shown, or any ledger op
//                                     (create, load, loaded, failed, show, not-ready, hide,
//                                     destroy, close, reward, init); KIND: banner, interstitial,
//                                     rewarded, placement, a unit or placement id, or *
// A malformed line is bad input (status 2), a failed expect-ad a failed expectation (status 1).
#include "engine/ads/AdNetworks.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleCommands.h"

#include <fmt/format.h>

#include <ostream>

namespace nw::ads {

namespace {
namespace args = console_args;

constexpr long long kMaxFrames = 1000000;

std::string Settings(const SimulatedNetwork& net, const SimSettings& s) {
    return fmt::format("{}: fill {} delay {} close {} reward {} fail \"{}\"", net.name(), s.fillRate, s.loadDelayFrames,
                       s.showFrames, s.grantReward ? "on" : "off", s.failureMessage);
}

SimulatedNetwork& NetworkNamed(const std::string& name) {
    AdNetworks* nets = AdNetworks::Current();
    if (!nets) ConsoleBad("no ad networks are installed");
    SimulatedNetwork* net = nets->Find(name);
    if (!net) ConsoleBad(fmt::format("unknown ad network \"{}\" (expected mobile, service or mediation)", name));
    return *net;
}

void PrintLog(Console& c, SimulatedNetwork& net) {
    for (const auto& e : net.ledger().entries())
        c.out() << fmt::format("{} {} {} {}{}\n", e.frame, e.op, e.kind, e.unit, e.detail.empty() ? "" : " " + e.detail);
}

// One setting: `ads NETWORK WHAT VALUE`.
void Set(SimulatedNetwork& net, const std::string& what, ConsoleWords& w) {
    SimSettings& s = net.settings();
    std::string value = w.Next(fmt::format("a value after \"{}\"", what));
    w.End();
    if (what == "fill") {
        double f = args::Real(value, "the fill rate");
        if (f < 0 || f > 1) ConsoleBad(fmt::format("the fill rate must be from 0 to 1, found \"{}\"", value));
        s.fillRate = static_cast<float>(f);
    } else if (what == "delay") {
        s.loadDelayFrames = static_cast<int>(args::Whole(value, "the load delay in frames", 0, kMaxFrames));
    } else if (what == "close") {
        s.showFrames = static_cast<int>(args::Whole(value, "the frames an ad stays up", 0, kMaxFrames));
    } else if (what == "reward") {
        if (value != "on" && value != "off") ConsoleBad(fmt::format("reward: expected on or off, found \"{}\"", value));
        s.grantReward = value == "on";
    }
}

int Ads(Console& c, ConsoleWords& w) {
    std::string name = w.Next("a NETWORK (mobile, service or mediation)");
    SimulatedNetwork& net = NetworkNamed(name);
    if (w.Done()) {
        c.out() << Settings(net, net.settings()) << '\n';
        return kConsoleOk;
    }
    std::string what = w.Next("a setting");
    if (what == "log") {
        w.End();
        PrintLog(c, net);
    } else if (what == "fail") {
        net.settings().failureMessage = w.Rest("the message of a failed load");
    } else if (what == "fill" || what == "delay" || what == "close" || what == "reward") {
        Set(net, what, w);
    } else {
        ConsoleBad(fmt::format("ads {}: unknown setting \"{}\" (fill, delay, close, fail, reward, log)", name, what));
    }
    return kConsoleOk;
}

int ExpectAd(Console& c, ConsoleWords& w) {
    std::string name = w.Next("a NETWORK (mobile, service or mediation)");
    SimulatedNetwork& net = NetworkNamed(name);
    std::string op = w.Next("an OP (asked, shown, or a ledger op)");
    std::string kind = w.Next("a KIND (banner, interstitial, rewarded, a unit id or *)");
    long long expected = args::Whole(w.Next("a COUNT"), "the COUNT", 0, kMaxFrames);
    w.End();
    const int found = net.ledger().Count(op == "asked" ? "load" : op, kind);
    if (found == expected) return kConsoleOk;
    return c.FailMessage(fmt::format("expect-ad {} {} {}: expected {}, found {}", name, op, kind, expected, found));
}

const bool added =
    AddConsoleCommand({.name = "ads",
                       .usage = "ads NETWORK ...",
                       .section = "Simulated ad networks",
                       .summary = "shows or changes a simulated ad network's settings, or prints its log (see below)",
                       .run = Ads}) &&
    AddConsoleCommand({.name = "expect-ad",
                       .usage = "expect-ad NETWORK OP KIND COUNT",
                       .section = "Simulated ad networks",
                       .summary = "COUNT entries of the network's log match OP and KIND (see below)",
                       .run = ExpectAd});

}  // namespace

}  // namespace nw::ads
