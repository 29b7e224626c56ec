/*
 * Pure functions that turn positions, sounds and text into the numbers a bot acts on, with no
 * state kept between calls. Steering is layered: NextCorner picks the point of a path to head for,
 * and SteerTowards turns the yaw to it, by way of YawTowards and TurnBetween, into a clamped turn
 * and a walk flag. Angles are in degrees. A missing answer comes back as an empty optional, an
 * empty string or infinity, which callers must check for.
 */
#include "play/bot/BotDecisions.h"
#include "play/bot/BotWays.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace nw::bot {

namespace {
constexpr float kDegrees = 57.29577951f;
}  // namespace

// x goes first into atan2, so the angle runs from +z towards +x; a point due -x gives -90,
// returned as 270.
float YawTowards(Vector3 from, Vector3 to) {
    float yaw = std::atan2(to.x - from.x, to.z - from.z) * kDegrees;
    return yaw < 0 ? yaw + 360 : yaw;
}

float PitchTowards(Vector3 eye, Vector3 point) {
    return std::atan2(eye.y - point.y, std::max(Ground(eye, point), 1e-4f)) * kDegrees;
}

// Takes the short way round: 350 to 10 gives -340, which becomes +20.
float TurnBetween(float fromYaw, float toYaw) {
    float d = std::fmod(toYaw - fromYaw, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

Steering SteerTowards(Vector3 position, float yaw, Vector3 corner, float maxTurn, float walkWithin) {
    Steering s;
    // On the corner itself there is no direction to face, so it neither turns nor walks.
    if (Ground(position, corner) < 1e-3f) return s;
    const float error = TurnBetween(yaw, YawTowards(position, corner));
    s.turn = std::clamp(error, -maxTurn, maxTurn);
    s.forward = std::fabs(error) <= walkWithin;
    return s;
}

std::optional<Vector3> NextCorner(const std::vector<Vector3>& corners, Vector3 position, float reached) {
    if (corners.empty()) return std::nullopt;
    // The leg the player is on is the one nearest to it; a corner already passed is not gone back to.
    size_t leg = 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const float ax = corners[i].x, az = corners[i].z;
        const float dx = corners[i + 1].x - ax, dz = corners[i + 1].z - az;
        const float len2 = dx * dx + dz * dz;
        // Clamping keeps the nearest point on the leg itself; two equal corners give a zero
        // length, where the division must not happen.
        const float t = len2 > 0 ? std::clamp(((position.x - ax) * dx + (position.z - az) * dz) / len2, 0.0f, 1.0f) : 0;
        const float d = std::hypot(ax + dx * t - position.x, az + dz * t - position.z);
        // The small margin leaves near ties, as at a shared corner, with the earlier leg.
        if (d < nearest - 1e-4f) {
            nearest = d;
            leg = i;
        }
    }
    for (size_t i = leg + 1; i < corners.size(); ++i)
        if (Ground(position, corners[i]) > reached) return corners[i];
    return corners.back();
}

// Balance is read as the sine of the angle off the nose: yaw 90 with 0.5 gives 30 degrees, so 120
// in front or 240 behind.
Bearings BearingsOfSound(float yaw, float balance) {
    const float side = std::asin(std::clamp(balance, -1.0f, 1.0f)) * kDegrees;
    auto wrap = [](float y) { return y < 0 ? y + 360 : y >= 360 ? y - 360 : y; };
    return {wrap(yaw + side), wrap(yaw + 180 - side)};
}

float DistanceFromLoudness(float loudness, float loudnessTimesDistance) {
    if (loudness <= 0) return std::numeric_limits<float>::infinity();
    return std::max(1.0f, loudnessTimesDistance / loudness);
}

std::optional<RetreatOption> ChooseRetreat(const std::vector<RetreatOption>& options, float keepClear,
                                           float clownPace) {
    // A place is safe when the player gets there with a lead on the clown; among those the one
    // the clown has farthest to walk to wins. Without a safe one, the best lead.
    constexpr float kLead = 2.0f;
    std::optional<RetreatOption> best;
    bool bestSafe = false;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const RetreatOption& o : options) {
        if (o.nearestToClown < keepClear || !std::isfinite(o.playerPath)) continue;
        const float clown = std::isfinite(o.clownPath) ? o.clownPath : 1000.0f;
        // The clown's metres left when the player arrives: 12 m against 5 m at pace 1 leaves 7.
        const float lead = clown - clownPace * o.playerPath;
        const bool safe = lead >= kLead;
        const float score = safe ? clown : lead;
        // Scores compare only within the same class, since a safe one is a walk and an unsafe one
        // a lead.
        if ((safe && !bestSafe) || (safe == bestSafe && score > bestScore)) {
            bestSafe = safe;
            bestScore = score;
            best = o;
        }
    }
    return best;
}

std::string CodeFromText(std::string_view text) {
    std::string best, run;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            run += ch;
        } else {
            if (run.size() > best.size()) best = run;
            run.clear();
        }
    }
    // A run ending the text meets no closing character, so it is weighed here; on equal lengths
    // the earlier run stays.
    return run.size() > best.size() ? run : best;
}

}  // namespace nw::bot

namespace nw::bot {

ModeReading ReadModeText(std::string_view text) {
    ModeReading out;
    size_t i = 0;
    while (i < text.size()) {
        if (!(text[i] >= '0' && text[i] <= '9') || (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '.'))) {
            ++i;
            continue;
        }
        size_t j = i;
        // A point counts only before a digit, so "14." at a sentence's end reads as 14.
        while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || (text[j] == '.' && j + 1 < text.size() &&
                                                                        text[j + 1] >= '0' && text[j + 1] <= '9')))
            ++j;
        const float value = std::strtof(std::string(text.substr(i, j - i)).c_str(), nullptr);
        size_t k = j;
        while (k < text.size() && text[k] == ' ') ++k;
        const std::string_view unit = text.substr(k);
        auto word = [&](std::string_view w) {
            return unit.substr(0, w.size()) == w &&
                   (unit.size() == w.size() || !std::isalnum(static_cast<unsigned char>(unit[w.size()])));
        };
        // Tested before "m", which would also match "m/s" because a slash ends the word.
        if (word("m/s")) {
            if (!out.runSpeed) out.runSpeed = value;
        } else if (word("m")) {
            if (!out.senseMetres) out.senseMetres = value;
        }
        i = j;
    }
    return out;
}

}  // namespace nw::bot
