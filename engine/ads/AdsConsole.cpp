/*
 * Runs the ads and expect-ad commands against the ad networks installed last. HandleAdsCommand
 * looks the network up by name, then compares a ledger count with an expected number, prints the
 * settings or the ledger, or writes one field of the network's settings. The parse helpers store a
 * value only after it has passed every check, so a rejected command leaves the settings as they
 * were. A false return comes with a message in error, which must not be null because it is written
 * without a check.
 */
#include "engine/ads/AdsConsole.h"

#include "engine/ads/AdNetworks.h"

#include <fmt/format.h>

#include <charconv>

namespace nw::ads {

namespace {

// The whole text must be one number: "12x" stops at the x and fails the end check, while an empty
// text, a leading plus or space, or a value too large for int fails in from_chars. On failure out
// keeps its value, which matters because callers pass a live setting.
bool ParseInt(const std::string& text, int min, int max, int* out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    *out = v;
    return true;
}

// std::stof throws on text without a number or out of float's range, hence the catch. The used
// count rejects trailing text such as "0.5x", and the negated range test also rejects "nan", for
// which both comparisons are false.
bool ParseFill(const std::string& text, float* out) {
    try {
        size_t used = 0;
        float v = std::stof(text, &used);
        if (used != text.size() || !(v >= 0.0f && v <= 1.0f)) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}

std::string Settings(const SimulatedNetwork& net, const SimSettings& s) {
    return fmt::format("{}: fill {} delay {} close {} reward {} fail \"{}\"", net.name(), s.fillRate, s.loadDelayFrames,
                       s.showFrames, s.grantReward ? "on" : "off", s.failureMessage);
}

// A null result comes with error filled in, so callers just return false.
SimulatedNetwork* FindNetwork(const std::string& name, std::string* error) {
    AdNetworks* nets = AdNetworks::Current();
    if (!nets) {
        *error = "no ad networks are installed";
        return nullptr;
    }
    SimulatedNetwork* net = nets->Find(name);
    if (!net) *error = fmt::format("unknown ad network \"{}\" (expected mobile, service or mediation)", name);
    return net;
}

}  // namespace

// Looks at the first word alone, so a command with wrong arguments still counts as one and gets
// its usage message from HandleAdsCommand.
bool IsAdsCommand(const std::vector<std::string>& words) {
    return !words.empty() && (words[0] == "ads" || words[0] == "expect-ad");
}

bool HandleAdsCommand(const std::vector<std::string>& words, std::string* error, std::string* output,
                      bool* expectFailed) {
    // Stands in for a null output so the printing branches need no check of their own.
    std::string scratch;
    if (!output) output = &scratch;
    if (expectFailed) *expectFailed = false;
    // Also keeps words[0] below from being read on an empty list.
    if (!IsAdsCommand(words)) {
        *error = "not an ads command";
        return false;
    }
    if (words[0] == "expect-ad") {
        if (words.size() != 5) {
            *error = "usage: expect-ad NETWORK asked|shown|OP KIND COUNT";
            return false;
        }
        SimulatedNetwork* net = FindNetwork(words[1], error);
        if (!net) return false;
        int expected = 0;
        if (!ParseInt(words[4], 0, 1000000, &expected)) {
            *error = fmt::format("expect-ad: COUNT must be a whole number, found \"{}\"", words[4]);
            return false;
        }
        // Requests are recorded under "load"; other words reach the ledger as typed. "expect-ad
        // mobile asked banner 2" thus compares Count("load", "banner") with 2.
        const std::string op = words[2] == "asked" ? "load" : words[2];
        const int found = net->ledger().Count(op, words[3]);
        if (found != expected) {
            *error = fmt::format("expect-ad {} {} {}: expected {}, found {}", words[1], words[2], words[3], expected, found);
            if (expectFailed) *expectFailed = true;
            return false;
        }
        return true;
    }

    if (words.size() < 2) {
        *error = "usage: ads NETWORK [fill F | delay N | close N | fail TEXT | reward on|off | log]";
        return false;
    }
    SimulatedNetwork* net = FindNetwork(words[1], error);
    if (!net) return false;
    // A reference, so the assignments below change the network's own settings.
    SimSettings& s = net->settings();
    if (words.size() == 2) {
        *output = Settings(*net, s);
        return true;
    }
    const std::string& what = words[2];
    if (what == "log" && words.size() == 3) {
        std::string text;
        for (const auto& e : net->ledger().entries())
            text += fmt::format("{} {} {} {}{}\n", e.frame, e.op, e.kind, e.unit, e.detail.empty() ? "" : " " + e.detail);
        *output = text;
        return true;
    }
    // Handled before the four-word check because the message may span several words, which are
    // joined by single spaces.
    if (what == "fail" && words.size() >= 4) {
        std::string text = words[3];
        for (size_t i = 4; i < words.size(); ++i) text += " " + words[i];
        s.failureMessage = text;
        return true;
    }
    if (words.size() != 4) {
        *error = fmt::format("ads {}: expected one value after \"{}\"", words[1], what);
        return false;
    }
    const std::string& value = words[3];
    if (what == "fill") {
        if (!ParseFill(value, &s.fillRate)) {
            *error = fmt::format("ads {} fill: expected a number from 0 to 1, found \"{}\"", words[1], value);
            return false;
        }
    } else if (what == "delay" || what == "close") {
        // A close of 0 is accepted, but the full-screen shows raise it to 2 frames.
        int& target = what == "delay" ? s.loadDelayFrames : s.showFrames;
        if (!ParseInt(value, 0, 1000000, &target)) {
            *error = fmt::format("ads {} {}: expected a whole number of frames from 0 to 1000000, found \"{}\"",
                                 words[1], what, value);
            return false;
        }
    } else if (what == "reward") {
        // Checked before the assignment, so "ON" is an error instead of being read as off.
        if (value != "on" && value != "off") {
            *error = fmt::format("ads {} reward: expected on or off, found \"{}\"", words[1], value);
            return false;
        }
        s.grantReward = value == "on";
    } else {
        *error = fmt::format("ads {}: unknown setting \"{}\" (fill, delay, close, fail, reward, log)", words[1], what);
        return false;
    }
    return true;
}

}  // namespace nw::ads
