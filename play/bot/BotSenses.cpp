#include "play/bot/BotSenses.h"

#include "play/reads/GameReads.h"
#include "enemies/KillerClown.h"
#include "guidance/IntelligentDistanceCalculator.h"
#include "guidance/QuestTextDisplay.h"
#include "levels/LevelExit.h"
#include "world/Door.h"
#include "world/OpenDoor.h"
#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/Mathf.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/TextMesh.h"
#include "nw/Transform.h"
#include "nw/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nw::bot {

namespace {

constexpr float kLegiblePixels = 8;  // a line of writing this tall on the screen can be read
constexpr float kMarkerLift = 50;    // the marker is drawn this many pixels above its objective

bool Under(const SceneObject* o, const SceneObject* root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (t->sceneObject() == root) return true;
    return false;
}

bool InView(const Camera* camera, Vector3 point) {
    if (!camera) return false;
    const Vector3 v = camera->WorldToViewportPoint(point);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool Playing(const AudioSource* s) { return s && s->isActiveAndEnabled() && s->isPlaying(); }

bool Shown(const Component* c) { return c && c->isActiveAndEnabled(); }

// "12m" gives 12; none for a blank.
std::optional<float> Metres(const Text* label) {
    if (!Shown(label)) return std::nullopt;
    const std::string& s = label->text();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace

bool ClearLine(Vector3 eye, Vector3 point, const SceneObject* target) {
    const Vector3 d = point - eye;
    const float length = d.Magnitude();
    if (length < 1e-3f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(eye, d / length, hit, length - 0.05f)) return true;
    return target && Under(hit.gameObject(), target);
}

bool Sees(const Camera* camera, Vector3 point, const SceneObject* target) {
    return camera && InView(camera, point) && ClearLine(camera->transform().position(), point, target);
}

HudObjective ReadHud() {
    HudObjective hud;
    if (const QuestTextDisplay* line = play::FirstLive<QuestTextDisplay>())
        if (const Text* label = line->Text(); Shown(label)) hud.text = label->text();
    const IntelligentDistanceCalculator* guide = play::FirstLive<IntelligentDistanceCalculator>();
    if (!guide) return hud;
    if (const Image* marker = guide->destinatonImage.Get(); Shown(marker)) {
        hud.markerShown = true;
        const Vector3 at = marker->transform().position();
        hud.markerScreen = {at.x, at.y - kMarkerLift};
        hud.shownDistance = Metres(guide->distanceOnDestination_Text.Get());
    } else if (Shown(guide->arrowImage.Get())) {
        hud.arrowShown = true;
        hud.shownDistance = Metres(guide->distanceWithArrow_Text.Get());
    }
    return hud;
}

std::optional<Vector3> LocateMarker(const Camera* camera, const HudObjective& hud, SceneObject** seenThing) {
    if (seenThing) *seenThing = nullptr;
    if (!camera || !hud.markerShown) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay({hud.markerScreen.x, hud.markerScreen.y, 0});
    const Vector3 eye = camera->transform().position();
    if (!hud.shownDistance) {
        // No number: closer than 3 m; what the marker stands over, or two metres out.
        RaycastHit near;
        if (Physics::Raycast(ray.origin, ray.direction, near, 3.5f)) {
            if (seenThing) *seenThing = near.gameObject();
            return near.point;
        }
        return eye + ray.direction * 2.0f;
    }
    // The shown metres are rounded to whole ones: a surface under the marker within that is the thing.
    const float shown = *hud.shownDistance;
    RaycastHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, hit, shown + 0.6f)) {
        const float d = (hit.point - eye).Magnitude();
        // What stands under the marker there is named; the point stays the marker's own, which
        // may lie past the surface (a room's middle beyond its wall).
        if (std::fabs(d - shown) <= 0.6f && seenThing) *seenThing = hit.gameObject();
    }
    return eye + ray.direction * shown;
}

std::optional<Vector3> SeeExit(const Camera* camera, float sightRange) {
    const LevelExit* exit = play::FirstLive<LevelExit>();
    if (!exit || !camera) return std::nullopt;
    const Vector3 at = exit->transform().position();
    if ((at - camera->transform().position()).Magnitude() > sightRange) return std::nullopt;
    if (!Sees(camera, at + Vector3{0, 1.0f, 0}, exit->sceneObject()) && !Sees(camera, at, exit->sceneObject()))
        return std::nullopt;
    return at;
}

ClownSighting LookForClown(const Camera* camera, float sightRange) {
    ClownSighting s;
    KillerClown* clown = play::FirstLive<KillerClown>();
    if (!clown || !camera) return s;
    const Vector3 feet = clown->transform().position();
    const Vector3 chest = feet + Vector3{0, 1.2f, 0};
    const Vector3 eye = camera->transform().position();
    if ((chest - eye).Magnitude() > sightRange) return s;
    const Vector3 head = feet + Vector3{0, 1.7f, 0};
    if (!Sees(camera, chest, clown->sceneObject()) && !Sees(camera, head, clown->sceneObject())) return s;
    s.seen = true;
    s.position = feet;
    return s;
}

ClownSound Hear(Vector3 ear, Vector3 right, Vector3 source, float volume, float minDistance) {
    ClownSound s;
    const Vector3 to = source - ear;
    const float d = to.Magnitude();
    // The mixer's inverse distance, clamped: full within the reference distance, none past 500 m
    // further off than at 500.
    const float reference = Mathf::Clamp(minDistance, 0.01f, 500.0f);
    const float gain = reference / Mathf::Clamp(d, reference, 500.0f);
    s.loudness = Mathf::Clamp01(volume) * AudioListener::volume() * gain;
    s.balance = d > 1e-3f ? std::clamp(Vector3::Dot(to / d, right.Normalized()), -1.0f, 1.0f) : 0.0f;
    s.heard = s.loudness > 0.01f;
    return s;
}

ClownSound ListenForClown(const Camera* camera) {
    KillerClown* clown = play::FirstLive<KillerClown>();
    const AudioListener* listener = Objects::FindObjectOfType<AudioListener>();
    if (!clown || (!listener && !camera)) return {};
    const Transform& ear = listener ? listener->transform() : camera->transform();
    const AudioSource* scream = clown->sceneObject()->GetComponent<AudioSource>();
    const AudioSource* warning = clown->WarningAudioSource.Get();
    const AudioSource* playing = Playing(scream) ? scream : Playing(warning) ? warning : nullptr;
    if (!playing || playing->mute) return {};
    ClownSound s = playing->spatialBlend >= 0.5f
                       ? Hear(ear.position(), ear.right(), playing->transform().position(), playing->volume,
                              playing->minDistance)
                       : ClownSound{true, false, Mathf::Clamp01(playing->volume) * AudioListener::volume(), 0};
    s.screaming = playing == scream;
    return s;
}

namespace {

// The door way as the walkable mesh was built with it (the door shut): its middle and the way
// across it. A door without a way of its own stands where its object does.
void DoorWayOf(const SceneObject* door, Vector3& at, Vector3& across) {
    at = door->transform().position();
    across = door->transform().right();
    if (const NavMeshObstacle* way = door->GetComponent<NavMeshObstacle>()) {
        NavObstacleVolume v = way->builtVolume;
        if (v.corners[0] == v.corners[1]) v = way->WorldVolume();
        at = (v.corners[0] + v.corners[1] + v.corners[2] + v.corners[3]) * 0.25f;
        at.y = v.minY;
        const Vector3 a = v.corners[1] - v.corners[0], b = v.corners[2] - v.corners[1];
        across = a.SqrMagnitude() < b.SqrMagnitude() ? a : b;  // the way's short side runs across it
    }
    across.y = 0;
    across = across.SqrMagnitude() > 1e-6f ? across.Normalized() : Vector3{1, 0, 0};
}

bool IsBolt(const fps::Interactable* it) {
    return it->prompt == kBoltPrompt || it->prompt == kUnboltPrompt || it->promptAgain == kBoltPrompt ||
           it->promptAgain == kUnboltPrompt;
}

Vector3 AimOf(const SceneObject* o) {
    if (const Collider* c = o->GetComponentInChildren<Collider>())
        if (c->enabled()) return c->bounds().center;
    return o->transform().position();
}

}  // namespace

void LookAtDoors(const Camera* camera, std::vector<SeenDoor>& doors, double now, float range, float boltRange) {
    if (!camera) return;
    const Vector3 eye = camera->transform().position();
    std::vector<SceneObject*> inSight;
    auto look = [&](SceneObject* o, bool closed) {
        Vector3 at, across;
        DoorWayOf(o, at, across);
        const Vector3 middle = at + Vector3{0, 1.2f, 0};
        if ((middle - eye).Magnitude() > range) return;
        // The way's middle, or its leaf where it stands shut (a leaf is seen, not looked through).
        if (!Sees(camera, middle, o) && !Sees(camera, AimOf(o), o)) return;
        auto it = std::find_if(doors.begin(), doors.end(), [&](const SeenDoor& d) { return d.door.Get() == o; });
        if (it == doors.end()) {
            SeenDoor seen;
            seen.door = o;
            seen.at = at;
            seen.across = across;
            it = doors.insert(doors.end(), seen);
        }
        it->closed = closed;
        it->leaf = AimOf(o);
        it->seenAt = now;
        inSight.push_back(o);
    };
    for (Door* d : Objects::FindObjectsOfType<Door>())
        if (d->sceneObject()->GetComponent<NavMeshObstacle>()) look(d->sceneObject(), d->isClosed);
    for (OpenDoor* d : Objects::FindObjectsOfType<OpenDoor>()) look(d->sceneObject(), !d->open);
    // A bolt is a fitting on the door or beside its way, made out from near.
    for (fps::Interactable* it : Objects::FindObjectsOfType<fps::Interactable>()) {
        if (!IsBolt(it)) continue;
        SceneObject* bolt = it->sceneObject();
        const Vector3 aim = AimOf(bolt);
        if ((aim - eye).Magnitude() > boltRange || !Sees(camera, aim, bolt)) continue;
        SeenDoor* best = nullptr;
        float bestDistance = 2.0f;
        for (SeenDoor& d : doors) {
            const float distance = Under(bolt, d.door.Get()) ? 0 : (aim - d.at - Vector3{0, 1.2f, 0}).Magnitude();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = &d;
            }
        }
        if (!best) continue;
        best->bolt = bolt;
        auto sign = [](float v) { return std::fabs(v) < 0.02f ? 0.0f : v > 0 ? 1.0f : -1.0f; };
        if (best->closed) {
            // On a shut leaf its side of the way shows, and where the hand goes to shoot it.
            best->boltAim = aim;
            best->boltAimKnown = true;
            best->boltSide = sign(Vector3::Dot(aim - best->at, best->across));
        } else if (const Transform* leaf = bolt->transform().parent();
                   leaf && !best->boltAimKnown && leaf->parent() == &best->door->transform() &&
                   best->door->GetComponent<Door>()) {
            // On an open leaf: where it will be once the leaf is shut, and so on which side (the
            // leaf swings on its hinge on the door, which stands still; shut, it lies square in it).
            const Vector3 onLeaf = leaf->InverseTransformPoint(aim);
            best->boltAim = best->door->transform().TransformPoint(leaf->localPosition() + onLeaf);
            best->boltAimKnown = true;
            best->boltSide = sign(Vector3::Dot(best->boltAim - best->at, best->across));
        }
    }
}

void ReadWalls(const Camera* camera, std::vector<std::string>& codes) {
    if (!camera) return;
    const Vector3 eye = camera->transform().position();
    const float perMetre = Screen::height() / (2 * std::tan(camera->fieldOfView * 0.5f * 0.01745329f));
    for (TextMesh* text : Objects::FindObjectsOfType<TextMesh>()) {
        const std::string code = CodeFromText(text->text);
        if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        const Transform& t = text->transform();
        const Vector3 at = t.position();
        const Vector3 v = camera->WorldToViewportPoint(at);
        if (!(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)) continue;
        // Writing reads from its front (it faces -z), and only large enough on the screen.
        if (Vector3::Dot(t.forward(), eye - at) > 0) continue;
        const float line = 0.1f * text->characterSize * (text->fontSize > 0 ? text->fontSize / 13.0f : 1.0f) *
                           t.lossyScale().y;
        if (line / v.z * perMetre < kLegiblePixels) continue;
        if (ClearLine(eye, at, text->sceneObject())) codes.push_back(code);
    }
}

std::optional<Usable> UsableFor(const SceneObject* target, Vector3 goal) {
    constexpr float kReach = 1.5f;
    std::optional<Usable> best;
    float bestDistance = 1e9f;
    for (fps::Interactable* it : Objects::FindObjectsOfType<fps::Interactable>()) {
        if (!it->interactable || !it->enabled()) continue;
        SceneObject* o = it->sceneObject();
        Vector3 aim = o->transform().position();
        if (const Collider* c = o->GetComponentInChildren<Collider>())
            if (c->enabled()) aim = c->bounds().center;
        // Its own parts count first; anything else within reach after them.
        const float d = target && Under(o, target) ? 0 : (aim - goal).Magnitude();
        if (d > kReach || d >= bestDistance) continue;
        bestDistance = d;
        best = Usable{it, o, aim};
    }
    return best;
}

}  // namespace nw::bot
