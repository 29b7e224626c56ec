// Hiding from the clown as a careful player does: shutting a door behind it in the clown's face,
// and running to a room it has seen a bolt on, shutting and bolting the door from inside, waiting
// there until the clown's sounds fade and drawing the bolt back before it goes on. Only the doors
// it has seen count, with what it saw of them.
#include "play/bot/Bot.h"

#include "play/bot/BotWays.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Navigation.h"
#include "nw/Rendering.h"
#include "nw/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nw::bot {

namespace {

constexpr float kInside = 1.4f;       // how far inside the way it stands to shut and bolt the door
constexpr float kFarthestRefuge = 30; // metres of walk it runs to a room it can bolt
constexpr double kQuietFor = 2;       // seconds of the clown's sounds faded before the bolt is drawn
constexpr double kShortestWait = 6, kLongestWait = 30;
constexpr double kStageTime = 3;      // seconds a shut, a bolt or an unbolt is tried before it gives up
constexpr const char* kClosePrompt = "Close the door";

bool Tracing() { return std::getenv("NIGHTWARD_BOT_TRACE") != nullptr; }

const SeenDoor* Find(const std::vector<SeenDoor>& doors, const SceneObject* door) {
    for (const SeenDoor& d : doors)
        if (d.door.Get() == door) return &d;
    return nullptr;
}

// The way's middle, at the height of the leaf's middle (where a player looks for its fittings).
Vector3 Middle(const SeenDoor& d) { return {d.at.x, std::max(d.leaf.y, d.at.y + 1.2f), d.at.z}; }

// Which side of the way a point is on: +1 or -1 along `across`.
float SideOf(const SeenDoor& d, Vector3 p) { return Vector3::Dot(p - d.at, d.across) >= 0 ? 1.0f : -1.0f; }

}  // namespace

bool Bot::UseByPrompt(Vector3 aim, const SceneObject* on, const char* prompt, double now) {
    const fps::Interactable* it = hands_->target();
    const std::string shown = hands_->prompt();
    bool right = it && !shown.empty() && (!prompt || shown == prompt);
    if (right && on) {
        right = false;
        for (const Transform* t = &it->transform(); t && !right; t = t->parent()) right = t->sceneObject() == on;
    }
    if (!right) {
        Face(aim, 35);
        return false;
    }
    // On it: held still while the key goes down, so it reaches what the reticle is on.
    if (now - lastUse_ < 0.6) return false;
    Input::Current().TapKey("e");
    lastUse_ = now;
    if (Tracing()) std::fprintf(stderr, "bot %.2f presses \"%s\" on %s\n", now, shown.c_str(), it->sceneObject()->Path().c_str());
    return true;
}

bool Bot::ChooseRefuge(double now) {
    if (refuge_ != Refuge::None) return true;
    if (now - refugeTriedAt_ < 1.0) return false;
    refugeTriedAt_ = now;
    // The clown as last perceived: seen, or put where the ears say.
    const float run = (runs_ ? *runs_ : pace_ * std::max(player_->moveSpeed, 0.1f));
    const SeenDoor* best = nullptr;
    Vector3 bestInside{};
    float bestWalk = kFarthestRefuge;
    for (const SeenDoor& d : doors_) {
        if (!d.bolt || !d.door) continue;
        // Bolted from its own side, or from the side away from the clown where it works from both.
        const float side = d.boltSide != 0 ? d.boltSide : -SideOf(d, clownAt_);
        if (SideOf(d, clownAt_) == side) continue;  // it would be shut in with the clown
        NavMeshHit hit;
        const Vector3 want = d.at + d.across * (side * kInside);
        if (!NavMeshQueries::SamplePosition(want, hit, 1.0f, AllAreas) || Ground(hit.position, want) > 0.4f) continue;
        std::vector<Vector3> way;
        const float mine = WalkLength(me_, hit.position, &way);
        if (!(mine < bestWalk) || NearestOnGround(way, clownAt_) < 3) continue;
        const float its = WalkLength(clownAt_, hit.position);
        const float clown = std::isfinite(its) ? its : 1000.0f;
        // There with a lead on it, and time over to shut the door, wait for the leaf to close and
        // bolt it (about two seconds of its run; half a second where it stands shut already).
        const bool lead = clown - pace_ * mine >= 2 + (d.closed ? 0.5f : 2.0f) * run;
        if (!lead) continue;
        best = &d;
        bestInside = hit.position;
        bestWalk = mine;
    }
    if (!best) return false;
    refuge_ = Refuge::Going;
    refugeDoor_ = best->door;
    refugeAt_ = bestInside;
    stageSince_ = now;
    quietSince_ = -1;
    path_.clear();
    replanAt_ = 0;
    if (Tracing())
        std::fprintf(stderr, "bot %.2f takes refuge behind %s, %.1f m away\n", now, best->door->Path().c_str(), bestWalk);
    return true;
}

bool Bot::TakeRefuge(double now) {
    const SeenDoor* d = Find(doors_, refugeDoor_.Get());
    auto leave = [&](const char* why) {
        if (Tracing()) std::fprintf(stderr, "bot %.2f leaves its refuge: %s\n", now, why);
        refuge_ = Refuge::None;
        refugeDoor_ = nullptr;
        refugeTriedAt_ = now + 4;  // not straight back in
        path_.clear();
        replanAt_ = 0;
        return false;
    };
    if (!d || !d->door) return leave("the door is gone");
    SceneObject* door = d->door.Get();
    const Vector3 boltAim = d->bolt && d->boltAimKnown ? d->boltAim : Middle(*d);
    auto next = [&](Refuge stage) {
        refuge_ = stage;
        stageSince_ = now;
    };
    progressAt_ = now;
    progressFrom_ = me_;
    switch (refuge_) {
        case Refuge::None: return false;
        case Refuge::Going:
            state_ = "to refuge";
            if (Ground(me_, refugeAt_) >= 0.45f) {
                if (now - stageSince_ > 15) return leave("it did not get there");
                if (now >= replanAt_ || Ground(pathGoal_, refugeAt_) > 0.3f) Replan(refugeAt_, now);
                FollowPath(path_);
                return true;
            }
            next(Refuge::Shutting);
            [[fallthrough]];
        case Refuge::Shutting:
            state_ = "shut refuge";
            if (!DoorClosed(door)) {
                if (now - stageSince_ > kStageTime) return leave("the door did not shut");
                UseByPrompt(d->leaf, door, nullptr, now);
                return true;
            }
            next(Refuge::Bolting);
            [[fallthrough]];
        case Refuge::Bolting:
            state_ = "bolt";
            if (!DoorClosed(door)) return leave("the door opened");
            if (UseByPrompt(boltAim, d->bolt.Get(), kBoltPrompt, now)) {
                next(Refuge::Waiting);
            } else if (now - stageSince_ > kStageTime) {
                return leave("no bolt to draw");
            }
            return true;
        case Refuge::Waiting: {
            state_ = "hide";
            if (!DoorClosed(door)) return leave("the door opened");
            // Until its sounds fade: no scream, and its walk heard beyond its reach, or going away
            // and well off (in a small house it is never heard beyond its reach).
            const ClownSound heard = ListenForClown(camera_);
            const float far = heard.heard ? DistanceFromLoudness(heard.loudness, loudAtReference_[heard.screaming ? 1 : 0])
                                          : kInfinity;
            if (now >= hideSampleAt_) {
                goingAway_ = heard.loudness < hideLoudness_ * 0.97f;
                hideLoudness_ = heard.loudness;
                hideSampleAt_ = now + 0.5;
            }
            const bool quiet = !heard.heard || (!heard.screaming && (far >= danger_ - 3 || (goingAway_ && far >= 15)));
            quietSince_ = quiet ? (quietSince_ < 0 ? now : quietSince_) : -1;
            const bool faded = quietSince_ >= 0 && now - quietSince_ >= kQuietFor && now - stageSince_ >= kShortestWait;
            if (faded || now - stageSince_ > kLongestWait) {
                if (Tracing()) std::fprintf(stderr, "bot %.2f the clown has %s\n", now, faded ? "gone quiet" : "not gone; it goes on");
                next(Refuge::Unbolting);
            } else {
                Face(boltAim, 10);
            }
            return true;
        }
        case Refuge::Unbolting:
            state_ = "unbolt";
            if (UseByPrompt(boltAim, d->bolt.Get(), kUnboltPrompt, now) || now - stageSince_ > kStageTime) {
                leave("done");
                return true;
            }
            return true;
    }
    return false;
}

bool Bot::CloseDoorBehind(double now) {
    if (closing_ && (DoorClosed(closing_.Get()) || now >= closingUntil_)) closing_ = nullptr;
    if (!closing_) {
        // Only with time for it: the turn and the push cost about as much as the clown's pause at
        // a shut door gains.
        // And only with the clown seen lately: a sound alone does not tell which side of the door it is.
        if (now - lastClosed_ < 1.5 || clownWalk_ < 5 || now - lastSightingAt_ > 3) return false;
        for (const SeenDoor& d : doors_) {
            if (!d.door || DoorClosed(d.door.Get())) continue;
            const float away = Ground(d.at, me_);
            if (away > 2.4f || away < 0.9f) continue;
            // Just through it, with the clown on the far side.
            const float mine = Vector3::Dot(me_ - d.at, d.across), its = Vector3::Dot(clownAt_ - d.at, d.across);
            if (mine * its >= 0 || std::fabs(mine) < 0.8f) continue;
            closing_ = d.door;
            closingUntil_ = now + 0.9;
            lastClosed_ = now;
            break;
        }
        if (!closing_) return false;
    }
    const SeenDoor* d = Find(doors_, closing_.Get());
    if (!d) return false;
    state_ = "shut door";
    // A shut door's prompt may lag behind a door the clown opened; a player presses on regardless.
    if (UseByPrompt(d->leaf, closing_.Get(), nullptr, now)) {
        if (Tracing()) std::fprintf(stderr, "bot %.2f shuts %s behind it\n", now, closing_->Path().c_str());
        // Time for one more press where the first only put the prompt right.
        closingUntil_ = now + 0.7;
    }
    return true;
}

}  // namespace nw::bot
