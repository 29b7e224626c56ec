#include "play/bot/Bot.h"

#include "play/bot/BotPresses.h"
#include "play/bot/BotScene.h"
#include "play/bot/BotWays.h"
#include "play/reads/GameReads.h"
#include "levels/Level.h"
#include "world/Door.h"
#include "world/KeyPad.h"
#include "world/OpenDoor.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Log.h"
#include "nw/NavAgent.h"
#include "nw/Navigation.h"
#include "nw/Objects.h"
#include "nw/Rendering.h"
#include "nw/TextMesh.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace nw::bot {

namespace {

constexpr float kUseRange = 1.6f;     // close enough to use what the objective names
constexpr float kSameObject = 1.6f;   // the used thing stands at (or this near) the objective
constexpr float kMouseDegreesPerPixel = 0.1f;
constexpr double kPatience = 25;      // seconds kept from one objective before taking the risk
constexpr float kHeardNearest = 4;    // the nearest a clown only heard is put

}  // namespace

Bot::Bot(std::optional<int> modeChosen, const std::string& modeText, const Memory* remembered)
    : hunted_(!modeChosen || *modeChosen >= 2) {
    const ModeReading read = ReadModeText(modeText);
    senses_ = read.senseMetres;
    runs_ = read.runSpeed;
    // Kept out of its reach from the start, with a margin for how roughly ears judge distance.
    if (senses_) danger_ = std::clamp(*senses_ + 3, 6.0f, 40.0f);
    if (remembered) {
        danger_ = std::max(danger_, remembered->danger);
        chasesHeard_ = remembered->chasesHeard;
        pace_ = remembered->pace;
        paceRead_ = runs_.has_value();
        std::copy(std::begin(remembered->loudAtReference), std::end(remembered->loudAtReference), loudAtReference_);
    }
}

Bot::Memory Bot::memory() const {
    Memory m;
    m.danger = danger_;
    m.chasesHeard = chasesHeard_;
    m.pace = pace_;
    std::copy(std::begin(loudAtReference_), std::end(loudAtReference_), m.loudAtReference);
    return m;
}

void Bot::Walk(bool forward) { Input::Current().SetKey("w", forward); }

void Bot::Turn(float yawDegrees, float pitchDegrees) {
    if (!player_) return;
    // Smoothed looking lands half of each turn and carries the rest, so ask for half.
    const float gain = player_->smoothLook ? 0.5f : 1.0f;
    const float sx = std::max(player_->sensitivityX, 0.01f) * kMouseDegreesPerPixel;
    const float sy = std::max(player_->sensitivityY, 0.01f) * kMouseDegreesPerPixel;
    Input::Current().AddPointerDelta({gain * yawDegrees / sx, gain * pitchDegrees / sy});
}

void Bot::Face(Vector3 point, float maxTurn) {
    const float yaw = player_->transform().eulerAngles().y;
    const float turn = std::clamp(TurnBetween(yaw, YawTowards(me_, point)), -maxTurn, maxTurn);
    Turn(turn, PitchTowards(eye_, point) - player_->pitch);
}

void Bot::Think() {
    const double now = Time::unscaledTime();
    InputState& in = Input::Current();
    Walk(false);
    in.SetKey("a", false);
    in.SetKey("d", false);
    if (HandlePanels(now)) return;

    player_ = Objects::FindObjectOfType<fps::FPSPlayer>();
    hands_ = player_ ? player_->GetComponent<fps::InteractionManager>() : nullptr;
    if (!player_ || !hands_ || !hands_->IsPlayerEnabled()) return;
    camera_ = Camera::main();
    me_ = player_->transform().position();
    eye_ = camera_ ? camera_->transform().position() : me_;
    if (runs_ && !paceRead_) {
        // Its run against the player's own walk, as the screen put it.
        pace_ = std::clamp(*runs_ / std::max(player_->moveSpeed, 0.1f), 0.5f, 2.0f);
        paceRead_ = true;
    }
    Perceive(now);
    LookOver(now);
    ReadObjective(now);
    if (const char* trace = std::getenv("NIGHTWARD_BOT_TRACE"); trace && now >= traceAt_) {
        // "every" traces each frame, anything else twice a second.
        traceAt_ = std::string_view(trace) == "every" ? now : now + 0.5;
        const Vector3 at = objectiveAt_.value_or(Vector3{});
        std::fprintf(stderr,
                     "bot %.2f %s at (%.2f %.2f) yaw %.0f path to (%.2f %.2f) -> %s(%.1f %.1f) \"%s\" prompt \"%s\" | clown %s(%.1f %.1f) known %.1fs ago walk %.1f danger %.1f pace %.2f%s%s\n",
                     now, state_, me_.x, me_.z, player_->transform().eulerAngles().y, pathGoal_.x, pathGoal_.z, objectiveAt_ ? "" : "none ", at.x, at.z,
                     objectiveText_.c_str(), hands_->prompt().c_str(), clownSeen_ ? "seen " : "heard ", clownAt_.x,
                     clownAt_.z, now - clownSeenAt_, clownWalk_, danger_, pace_, Threatened(now) ? " THREAT" : "",
                     holdSince_ >= 0 ? " HOLD" : "");
    }
    // Time kept from the objective by the clown, not time spent on it (looking for a code is no reason
    // to take a risk).
    const double step = lastThink_ >= 0 ? std::clamp(now - lastThink_, 0.0, 0.5) : 0.0;
    lastThink_ = now;
    if (hunted_) {
        // In a room it bolted itself into, or on the way there: that goes on until it is done.
        if (refuge_ != Refuge::None && TakeRefuge(now)) {
            keptFor_ += step;
            return;
        }
        if (Threatened(now)) {
            keptFor_ += step;
            Evade(now);
            return;
        }
        retreat_.clear();
        if (ShouldHoldBack(now)) {
            keptFor_ += step;
            return;
        }
    }
    Pursue(now);
}

bool Bot::HandlePanels(double now) {
    SceneObject* up = nullptr;
    SceneObject* button = nullptr;
    float after = 0.3f;  // a player takes a moment to read a panel before tapping
    if (SceneObject* failed = ActiveAt("/HUD/LevelFailedPanel")) {
        caught_ = true;
        up = failed;
        if (allowRetry_) button = Child(failed, "RestartButton");
    } else if (ActiveAt("/HUD/LevelFinishedPanel")) {
        finished_ = true;
        return true;
    } else if (SceneObject* start = ActiveAt("/HUD/LevelStartPanel")) {
        up = start;
        button = Child(start, "GoButton");
    } else if (Level* level = play::FirstLive<Level>()) {
        SceneObject* canvas = Child(level->sceneObject(), "PuzzleCanvas");
        if (SceneObject* keypad = ActiveChild(canvas, "KeyPadPanel")) {
            if (panel_.Get() != keypad) {
                panel_ = keypad;
                panelSince_ = now;
            }
            TypeCode(keypad, now);
            return true;
        }
        if (SceneObject* note = ActiveChild(canvas, "NotePage")) {
            up = note;
            button = Child(note, "Close");
            after = 0.5f;
        } else if (SceneObject* skip = ActiveChild(canvas, "SkipButton")) {
            up = skip;
            button = skip;
        }
    }
    if (!up) {
        panel_ = nullptr;
        typing_.clear();
        entered_ = false;
        return false;
    }
    if (panel_.Get() != up) {
        panel_ = up;
        panelSince_ = now;
    }
    if (button && now - panelSince_ >= after && now >= nextPress_) {
        std::string cover;
        if (TapButton(button, &cover) == Tap::Covered && coveredWarned_ != button) {
            // A player's tap cannot reach it either: said once, and the bot keeps trying (the
            // cover may go), as a player would.
            Log::Error("autoplay: {} is covered by {}; no tap reaches it", button->Path(), cover);
            coveredWarned_ = button;
        }
        nextPress_ = now + 0.25;
    }
    // A cutscene's skip button leaves the player disabled; everything else waits for its panel.
    return true;
}

void Bot::TypeCode(SceneObject* panel, double now) {
    if (now - panelSince_ < 0.3 || now < nextPress_) return;
    nextPress_ = now + 0.12;
    if (entered_) {
        // Still open after Enter: the code was wrong. Try the next one read, or give up for now.
        entered_ = false;
        typing_.clear();
        ++codeTried_;
    }
    if (typing_.empty()) {
        if (codeTried_ >= codes_.size()) {
            TapButton(Child(panel, "Close"));
            if (std::getenv("NIGHTWARD_BOT_TRACE")) std::fprintf(stderr, "bot %.2f has no code to type\n", now);
            lookAround_ = now;  // go and find the code
            return;
        }
        typing_ = codes_[codeTried_];
        if (std::getenv("NIGHTWARD_BOT_TRACE")) std::fprintf(stderr, "bot %.2f types %s\n", now, typing_.c_str());
        typed_ = 0;
        TapButton(Child(panel, "Clear"));
        return;
    }
    if (typed_ < typing_.size()) {
        TapButton(Child(panel, std::string("Key") + typing_[typed_]));
        ++typed_;
        return;
    }
    TapButton(Child(panel, "Enter"));
    entered_ = true;
    nextPress_ = now + 0.3;
}

void Bot::ReadObjective(double now) {
    const HudObjective hud = ReadHud();
    SceneObject* thing = nullptr;
    const std::optional<Vector3> at = LocateMarker(camera_, hud, &thing);
    // A new line on the HUD, or the marker standing somewhere else: the next objective.
    const bool moved = at && objectiveAt_ && Ground(*at, *objectiveAt_) > 2.5f;
    const bool changed = haveObjective_ && (hud.text != objectiveText_ || moved);
    if (!haveObjective_ || changed) {
        if (changed) ++steps_;
        haveObjective_ = true;
        objectiveSince_ = now;
        keptFor_ = 0;
        path_.clear();
        replanAt_ = 0;
        useSince_ = -1;
        used_ = nullptr;
        beyond_.reset();
        approachFrom_ = me_;
        lookedFor_ = nullptr;
        lookAround_ = -1;
        if (hud.text != objectiveText_ && !moved) objectiveAt_.reset();
    }
    objectiveText_ = hud.text;
    // A reading with a number is kept over the rougher close one.
    if (at && (hud.shownDistance || !objectiveAt_)) {
        objectiveAt_ = *at;
        objectiveThing_ = thing;
    }
}

void Bot::Perceive(double now) {
    if (now >= readAt_) {
        ReadWalls(camera_, codes_);
        LookAtDoors(camera_, doors_, now);
        readAt_ = now + 0.1;
    }
    if (!hunted_) return;
    const ClownSighting seen = LookForClown(camera_);
    if (seen.seen) {
        // Its run, learnt from two sightings close in time during a chase.
        if (clownChasing_ && now - lastSightingAt_ > 0.2 && now - lastSightingAt_ < 0.6) {
            const float speed = Ground(seen.position, lastSighting_) / static_cast<float>(now - lastSightingAt_);
            pace_ = std::clamp(std::max(pace_, speed / std::max(player_->moveSpeed, 0.1f)), 0.5f, 2.0f);
        }
        if (now - lastSightingAt_ >= 0.2) {
            lastSighting_ = seen.position;
            lastSightingAt_ = now;
        }
        clownAt_ = seen.position;
        clownSeen_ = true;
        clownKnown_ = true;
        clownSeenAt_ = now;
    }
    HearClown(now);
    if (now - clownSeenAt_ > 0) return;
    clownWalk_ = WalkLength(clownAt_, me_);
    if (!std::isfinite(clownWalk_)) clownWalk_ = Ground(clownAt_, me_) * 1.5f;
}

void Bot::HearClown(double now) {
    const ClownSound sound = ListenForClown(camera_);
    const bool wasChasing = clownChasing_;
    if (!sound.heard) {
        if (now - clownSeenAt_ > 0.5) clownChasing_ = false;
        return;
    }
    clownChasing_ = sound.screaming;
    const bool seenNow = clownSeenAt_ == now;
    float& loudAt = loudAtReference_[sound.screaming ? 1 : 0];
    if (seenNow) {
        // Seen and heard at once: loudness times distance is the same anywhere past the sound's
        // reference distance and less within it, so the most of it is how loud it is there.
        loudAt = std::max(loudAt, sound.loudness * std::max(Ground(clownAt_, me_), 0.5f));
    } else {
        // Heard only: as far as its loudness says, to the side its balance says; in front when the
        // way in front lies hidden, else behind (in plain view in front it would be seen).
        // Never put nearer than a few metres: at full loudness the ears cannot tell how near (and
        // before it was ever seen, how loud it is at all).
        float d = DistanceFromLoudness(sound.loudness, loudAt);
        if (sound.screaming) {
            // A scream carries far at full loudness, so it says little of how near. It starts as far
            // off as the clown was last perceived (or as far as it senses), and it closes in on a
            // player running from it by what its run has over the player's walk.
            // Then it runs at the player: each moment nearer by its run.
            if (!wasChasing) {
                chaseFrom_ = clownKnown_ && now - clownSeenAt_ < 1.5 ? Ground(clownAt_, me_) : senses_.value_or(10.0f);
            } else {
                const float run = runs_ ? *runs_ : pace_ * std::max(player_->moveSpeed, 0.1f);
                chaseFrom_ = Ground(clownAt_, me_) - run * static_cast<float>(now - chaseHeardAt_);
            }
            chaseHeardAt_ = now;
            d = std::max(d, chaseFrom_);
        }
        d = std::clamp(d, kHeardNearest, 40.0f);
        const Bearings b = BearingsOfSound(player_->transform().eulerAngles().y, sound.balance);
        auto along = [&](float yaw) {
            const float r = yaw * 0.01745329f;
            return me_ + Vector3{std::sin(r) * d, 0, std::cos(r) * d};
        };
        const Vector3 front = along(b.front), behind = along(b.behind);
        const bool frontHidden = !Sees(camera_, front + Vector3{0, 1.2f, 0});
        // Where it was last perceived settles which, while that is recent: it cannot have crossed
        // to the other side in a moment.
        Vector3 guess = frontHidden ? front : behind;
        if (clownKnown_ && now - clownSeenAt_ < 3 && (frontHidden || now - clownSeenAt_ < 0.5))
            guess = Ground(front, clownAt_) < Ground(behind, clownAt_) ? front : behind;
        clownAt_ = guess;
        clownSeen_ = false;
        clownKnown_ = true;
        clownSeenAt_ = now;
    }
    if (sound.screaming && !wasChasing) {
        // A chase starts at this walking distance: keep at least so far from now on.
        ++chasesHeard_;
        const float walk = WalkLength(clownAt_, me_);
        const float at = std::isfinite(walk) ? walk : Ground(clownAt_, me_) * 1.5f;
        danger_ = std::clamp(std::max(danger_, at + 2), 6.0f, 30.0f);
    }
}

bool Bot::Threatened(double now) const {
    if (!clownKnown_ || now - clownSeenAt_ >= 0.75) return false;
    // A chase heard, or the clown close by once it has been heard to hunt (a clown that only walks
    // its round is let pass).
    // Seen within the reach the mode screen gave counts as well: ears judge distance too roughly.
    const bool wary = chasesHeard_ > 0 || (senses_ && clownSeen_ && clownWalk_ < *senses_ + 1.5f);
    if (!(clownChasing_ || (clownWalk_ < danger_ && wary))) return false;
    // Long kept from the objective by it: a player takes the risk and runs only when it is close.
    // Only heard, it may be nearer than it sounds or not: past patience only a clown seen close
    // turns it back.
    if (keptFor_ > kPatience) return clownSeen_ && clownWalk_ < 3 + 4 * pace_;
    // Close behind: run. Farther off, a player faster than the clown goes on with the objective
    // while the way there leads away from it.
    if (clownWalk_ < 4 + 4 * pace_ || path_.empty()) return true;
    if (NearestOnGround(path_, clownAt_, 15) < 5) return true;
    const float mine = Length(path_);
    const float its = WalkLength(clownAt_, path_.back());
    return its < pace_ * mine + 3;
}

void Bot::Evade(double now) {
    state_ = "evade";
    holdSince_ = -1;
    if (ChooseRefuge(now)) {
        TakeRefuge(now);
        return;
    }
    if (CloseDoorBehind(now)) return;
    // Chosen afresh on arrival and every 0.75 s, also when there was nowhere to run to.
    const bool arrived = !retreat_.empty() && Ground(me_, retreat_.back()) < 0.5f;
    if (arrived || now >= retreatUntil_) {
        std::vector<RetreatOption> options;
        std::vector<std::vector<Vector3>> ways;
        for (float radius : {9.0f, 15.0f, 21.0f}) {
            for (int k = 0; k < 16; ++k) {
                const float a = k * (2 * 3.14159265f / 16);
                NavMeshHit hit;
                if (!NavMeshQueries::SamplePosition(me_ + Vector3{std::sin(a) * radius, 0, std::cos(a) * radius}, hit,
                                                    2.5f, AllAreas))
                    continue;
                std::vector<Vector3> way;
                RetreatOption o;
                o.point = hit.position;
                o.playerPath = WalkLength(me_, hit.position, &way);
                if (!std::isfinite(o.playerPath)) continue;
                o.nearestToClown = NearestOnGround(way, clownAt_);
                o.clownPath = WalkLength(clownAt_, hit.position);
                options.push_back(o);
                ways.push_back(std::move(way));
            }
        }
        // The place running to stays unless another is clearly better: turning back and forth
        // between two lets the clown close in.
        if (!arrived && !retreat_.empty()) {
            RetreatOption current;
            current.point = retreat_.back();
            current.playerPath = WalkLength(me_, current.point);
            current.clownPath = WalkLength(clownAt_, current.point);
            std::vector<Vector3> way;
            WalkLength(me_, current.point, &way);
            current.nearestToClown = NearestOnGround(way, clownAt_);
            if (std::isfinite(current.playerPath)) {
                current.clownPath -= 4;  // the margin a new place must win by
                options.push_back(current);
                ways.push_back(way);
            }
        }
        std::vector<Vector3> chosen;
        if (auto best = ChooseRetreat(options, 3.0f, pace_)) {
            for (size_t i = 0; i < options.size(); ++i)
                if (options[i].point == best->point) chosen = ways[i];
        }
        retreat_ = std::move(chosen);
        retreatUntil_ = now + 0.75;
        if (std::getenv("NIGHTWARD_BOT_TRACE"))
            std::fprintf(stderr, "bot %.2f runs from (%.1f %.1f) to %s of %zu places\n", now, clownAt_.x, clownAt_.z,
                         retreat_.empty() ? "nowhere" : fmt::format("({:.1f} {:.1f})", retreat_.back().x, retreat_.back().z).c_str(),
                         options.size());
    }
    if (retreat_.empty()) {
        // Nowhere better on the mesh: straight away from it.
        Face(me_ + (me_ - clownAt_), 30);
        Walk(true);
        return;
    }
    if (FollowPath(retreat_)) Face(clownAt_ + Vector3{0, 1.2f, 0});
}

bool Bot::ShouldHoldBack(double now) {
    // Only once a chase was heard: a clown that merely walks its round is best passed quickly.
    if (chasesHeard_ == 0 || !clownKnown_ || now - clownSeenAt_ > 6 || path_.empty() || clownWalk_ < danger_ ||
        keptFor_ > kPatience) {
        holdSince_ = -1;
        return false;
    }
    // Waits where it is while the way on leads past where the clown was last perceived, or a few
    // steps on would bring it within the clown's reach: it walks its round on, and the way clears.
    bool wait = NearestOnGround(path_, clownAt_, 12) < danger_ * 0.5f;
    if (!wait) {
        Vector3 ahead = path_.back();
        float walked = 0;
        for (size_t i = 1; i < path_.size(); ++i) {
            const float leg = Ground(path_[i - 1], path_[i]);
            if (walked + leg >= 4) {
                ahead = path_[i - 1] + (path_[i] - path_[i - 1]) * ((4 - walked) / std::max(leg, 1e-3f));
                break;
            }
            walked += leg;
        }
        wait = WalkLength(clownAt_, ahead) < danger_;
    }
    if (!wait) {
        holdSince_ = -1;
        return false;
    }
    if (holdSince_ < 0) holdSince_ = now;
    if (now - holdSince_ > 12) return false;
    state_ = "hold";
    Face(clownAt_ + Vector3{0, 1.2f, 0}, 20);
    progressAt_ = now;
    progressFrom_ = me_;
    return true;
}

std::optional<Vector3> Bot::ApproachPoint(const SceneObject* target, Vector3 goal) {
    if (!NavMeshQueries::Current()) return std::nullopt;
    NavMeshHit floor;
    const float eyeOverMesh =
        NavMeshQueries::SamplePosition(me_, floor, 2.5f, AllAreas) ? std::clamp(eye_.y - floor.position.y, 1.0f, 2.2f) : 1.6f;
    std::optional<Vector3> best;
    float bestCost = kInfinity;
    for (float radius : {0.9f, 1.3f, 1.8f}) {
        for (int k = 0; k < 16; ++k) {
            const float a = k * (2 * 3.14159265f / 16);
            const Vector3 p{goal.x + std::sin(a) * radius, goal.y, goal.z + std::cos(a) * radius};
            NavMeshHit hit;
            if (!NavMeshQueries::SamplePosition(p, hit, 2.5f, AllAreas) || Ground(hit.position, p) > 0.3f) continue;
            const Vector3 eye = hit.position + Vector3{0, eyeOverMesh, 0};
            if ((goal - eye).Magnitude() > 2.3f || !ClearLine(eye, goal, target)) continue;
            const float walk = WalkLength(me_, hit.position);
            const float cost = walk + 0.5f * radius;
            if (cost < bestCost) {
                bestCost = cost;
                best = hit.position;
            }
        }
    }
    return best;
}

void Bot::Replan(Vector3 goal, double now) {
    pathGoal_ = goal;
    replanAt_ = now + 0.5;
    path_ = {me_, goal};
    if (!NavMeshQueries::Current()) return;
    NavMeshHit hit;
    const Vector3 end = NavMeshQueries::SamplePosition(goal, hit, 2.0f, AllAreas) ? hit.position : goal;
    NavMeshPath path;
    if (NavMeshQueries::CalculatePath(me_, end, AllAreas, path) && path.corners.size() >= 2) path_ = path.corners;
}

bool Bot::FollowPath(const std::vector<Vector3>& corners) {
    if (corners.empty() || Ground(me_, corners.back()) < 0.35f) return true;
    // A closed door on the way is opened as it comes into reach.
    const double now = Time::unscaledTime();
    // (Not the door of a room it runs to for cover: that one it is about to shut.)
    if (const fps::Interactable* it = hands_->target();
        it && DoorClosed(it->sceneObject()) && it->sceneObject() != refugeDoor_.Get() && now - lastUse_ > 0.6) {
        Input::Current().TapKey("e");
        lastUse_ = now;
    }
    const auto corner = NextCorner(corners, me_);
    const Steering s = SteerTowards(me_, player_->transform().eulerAngles().y, *corner);
    Turn(s.turn, -0.3f * player_->pitch);
    Walk(s.forward);
    return false;
}

bool Bot::Stuck(double now) {
    InputState& in = Input::Current();
    if (now < sidestepUntil_) {
        in.SetKey(sidestepLeft_ ? "a" : "d", true);
        Walk(true);
        return true;
    }
    if (now - progressAt_ < 1.0) return false;
    const float moved = Ground(me_, progressFrom_);
    progressFrom_ = me_;
    progressAt_ = now;
    if (moved >= 0.3f) {
        stuckCount_ = 0;
        return false;
    }
    ++stuckCount_;
    replanAt_ = 0;
    // Something in the way: a door opens to the interaction key; anything else is stepped round.
    if (!hands_->prompt().empty() && stuckCount_ % 2 == 1) {
        in.TapKey("e");
        return true;
    }
    sidestepLeft_ = !sidestepLeft_;
    sidestepUntil_ = now + 0.4;
    return true;
}

void Bot::Pursue(double now) {
    // At a keypad without its code: look round, then go about the house reading the walls.
    if (codeTried_ >= codes_.size() && lookAround_ >= 0 && LookForCode(now)) return;
    if (!objectiveAt_) {
        // No marker read yet: the exit when it is in sight, else look round for the marker (the
        // HUD's arrow shows it is off screen), and with nothing on the HUD, explore.
        if (const auto exit = SeeExit(camera_)) {
            objectiveAt_ = *exit;
        } else {
            const HudObjective hud = ReadHud();
            if (hud.arrowShown || !hud.text.empty()) {
                state_ = "find marker";
                Turn(4, -0.3f * player_->pitch);
                return;
            }
            Explore(now);
            return;
        }
    }
    Goal g;
    g.target = objectiveThing_.Get();
    g.goal = *objectiveAt_;
    if (beyond_) GoThrough(g);
    ChooseAim(g);
    if (!Approach(g, now)) return;
    UseAt(g, now);
}

bool Bot::LookForCode(double now) {
    state_ = "code";
    if (now - lookAround_ < 2.0) {
        Turn(3, -0.3f * player_->pitch);
        return true;
    }
    return Explore(now);
}

void Bot::LookOver(double now) {
    // The places of the house the eyes have swept: a grid on the walkable mesh laid round the
    // start, each place marked once it stood in view, near and with nothing in between.
    if (places_.empty()) {
        for (int i = -15; i <= 15; ++i)
            for (int j = -15; j <= 15; ++j) {
                NavMeshHit hit;
                const Vector3 p = me_ + Vector3{i * 3.0f, 0, j * 3.0f};
                if (NavMeshQueries::SamplePosition(p, hit, 1.6f, AllAreas) && Ground(hit.position, p) < 1.6f)
                    places_.push_back({hit.position, false});
            }
        if (places_.empty()) places_.push_back({me_, true});
    }
    if (now < lookOverAt_) return;
    lookOverAt_ = now + 0.25;
    for (Place& place : places_) {
        if (place.seen || Ground(place.at, me_) > 5) continue;
        const Vector3 p = place.at + Vector3{0, 1.0f, 0};
        if (Sees(camera_, p)) place.seen = true;
    }
}

std::optional<Vector3> Bot::ExplorePoint() const {
    // The nearest place not yet seen, by the walk there.
    std::vector<const Place*> near;
    for (const Place& place : places_)
        if (!place.seen) near.push_back(&place);
    std::sort(near.begin(), near.end(),
              [&](const Place* a, const Place* b) { return Ground(a->at, me_) < Ground(b->at, me_); });
    std::optional<Vector3> best;
    float bestWalk = kInfinity;
    for (size_t i = 0; i < near.size() && i < 8; ++i) {
        const float walk = WalkLength(me_, near[i]->at);
        if (walk < bestWalk) {
            bestWalk = walk;
            best = near[i]->at;
        }
    }
    return best;
}

bool Bot::Explore(double now) {
    state_ = "explore";
    const bool arrived = explore_ && Ground(me_, *explore_) < 1.0f;
    if (arrived) {
        // There: a look round before going on.
        explore_.reset();
        spinUntil_ = now + 1.2;
    }
    if (now < spinUntil_) {
        Turn(5, -0.3f * player_->pitch);
        return true;
    }
    if (!explore_ || now > exploreUntil_ || stuckCount_ >= 3) {
        // A new place, and a look round on the way: writing on a wall beside the way is seen so.
        // A place it could not get to is given up, and the room it lies in with it (a locked door).
        if (explore_) {
            spinUntil_ = now + 1.2;
            const bool reached = Ground(me_, *explore_) < 1.5f;
            for (Place& place : places_)
                if (Ground(place.at, *explore_) < (reached ? 1.0f : 4.5f)) place.seen = true;
        }
        explore_ = ExplorePoint();
        if (!explore_) {
            // Everywhere seen and nothing found: go round the house again, looking afresh.
            for (Place& place : places_) place.seen = false;
            explore_ = ExplorePoint();
        }
        exploreUntil_ = now + 6;
        stuckCount_ = 0;
        replanAt_ = 0;
    }
    if (!explore_) {
        Turn(4, -0.3f * player_->pitch);
        return true;
    }
    if (now >= replanAt_ || Ground(pathGoal_, *explore_) > 0.5f) Replan(*explore_, now);
    if (!Stuck(now)) FollowPath(path_);
    return true;
}

void Bot::GoThrough(Goal& g) {
    // The way past the objective, for one that is passed rather than reached.
    if (Ground(me_, *beyond_) < 0.6f) {
        beyond_.reset();
        useSince_ = -1;
    } else {
        g.goal = *beyond_;
    }
}

void Bot::ChooseAim(Goal& g) {
    // What to use there, and where to aim: at the usable part, not the objective's own origin.
    if (!beyond_ && !g.searching) g.usable = UsableFor(g.target, g.goal);
    g.aimAt = g.usable ? g.usable->aim : g.goal;
    g.aimObject = g.usable ? g.usable->object : g.target;
    // Where to stand: a place on the mesh near the objective with nothing between the eye and it
    // (the nearest point of the mesh may lie behind the wall it hangs on).
    g.standAt = g.goal;
    if (!beyond_ && (g.target != lookedFor_.Get() || g.aimObject != aimedFor_.Get())) {
        lookedFor_ = g.target;
        aimedFor_ = const_cast<SceneObject*>(g.aimObject);
        approach_ = ApproachPoint(g.aimObject, g.aimAt);
    }
    // With nothing there to use the place itself is the objective (a room to search, a trigger to
    // step into): walked onto, not looked at from a stand-point beside it.
    if (!beyond_ && !g.searching && approach_ && g.usable) g.standAt = *approach_;
}

bool Bot::Approach(const Goal& g, double now) {
    const float away = Ground(me_, g.aimAt);
    if (away > 3) approachFrom_ = me_;
    if (now >= replanAt_ || Ground(pathGoal_, g.standAt) > 0.5f) Replan(g.standAt, now);
    const bool pathDone = path_.empty() || Ground(me_, path_.back()) < 0.4f;
    // Once at it, a step over while turning to face it does not send it back: the bounds widen.
    const float slack = useSince_ >= 0 ? 0.4f : 0.0f;
    const bool there = approach_ && g.usable && !beyond_ && !g.searching
                           ? Ground(me_, g.standAt) < 0.45f + slack ||
                                 (away <= kUseRange + slack && ClearLine(eye_, g.aimAt, g.aimObject))
                           : away <= kUseRange + slack || (pathDone && away <= 2.3f);
    if (there) return true;
    state_ = "approach";
    useSince_ = -1;
    if (!Stuck(now)) FollowPath(path_);
    return false;
}

void Bot::UseAt(const Goal& g, double now) {
    state_ = beyond_ ? "through" : "use";
    // Close: face it, and use it when its prompt shows; what shows none is walked into.
    const float away = Ground(me_, g.aimAt);
    progressAt_ = now;
    progressFrom_ = me_;
    if (useSince_ < 0) useSince_ = now;
    const float yawError = TurnBetween(player_->transform().eulerAngles().y, YawTowards(me_, g.aimAt));
    const float pitchError = PitchTowards(eye_, g.aimAt) - player_->pitch;
    const bool aimed = std::fabs(yawError) < 6 && std::fabs(pitchError) < 8;
    const fps::Interactable* it = hands_->target();
    const bool usable = it && !hands_->prompt().empty() &&
                        ((g.usable && it == g.usable->interactable) || Ground(it->transform().position(), g.goal) <= kSameObject);
    // Held still while the prompt shows, so the key reaches what the reticle is on.
    if (!(usable && aimed)) Face(g.aimAt);
    // A thing used once that left the objective standing (a door now open) is walked through,
    // not used again: a second use would undo the first.
    steadyFrames_ = usable && aimed ? steadyFrames_ + 1 : 0;
    // Used, and its prompt still the same a while later: the use did not take, so again.
    if (used_ && it == used_.Get() && hands_->prompt() == usedPrompt_ && now - lastUse_ > 1.5) used_ = nullptr;
    if (usable && it != used_.Get()) {
        if (steadyFrames_ >= 4 && now - lastUse_ > 0.6) {
            Input::Current().TapKey("e");
            if (std::getenv("NIGHTWARD_BOT_TRACE")) std::fprintf(stderr, "bot %.2f uses %s\n", now, it->sceneObject()->Path().c_str());
            lastUse_ = now;
            used_ = const_cast<fps::Interactable*>(it);
            usedPrompt_ = hands_->prompt();
        }
    } else if (aimed && away > 0.3f && !usable) {
        Walk(true);
    }
    // Standing at it with nothing to use and nothing come of it: a door way or a passage is gone
    // through, to the far side.
    const bool fresh = usable && it != used_.Get();
    if (fresh) useSince_ = std::max(useSince_, now - 1.0);
    if (!beyond_ && !fresh && (away < 0.7f || now - useSince_ > 2.5) && now - useSince_ > 1.0) {
        Vector3 dir = g.goal - approachFrom_;
        dir.y = 0;
        if (dir.Magnitude() > 0.1f) {
            NavMeshHit hit;
            const Vector3 past = g.goal + dir.Normalized() * 3.5f;
            beyond_ = NavMeshQueries::SamplePosition(past, hit, 2.0f, AllAreas) ? hit.position : past;
            replanAt_ = 0;
            return;
        }
    }
    if (now - useSince_ > 5) {
        // Nothing came of it: step aside and come at it again.
        useSince_ = -1;
        used_ = nullptr;
        sidestepLeft_ = !sidestepLeft_;
        sidestepUntil_ = now + 0.5;
        replanAt_ = 0;
    }
}

}  // namespace nw::bot
