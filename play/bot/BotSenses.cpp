#include "play/bot/BotSenses.h"

#include "play/reads/GameReads.h"
#include "enemies/KillerClown.h"
#include "guidance/QuestData.h"
#include "guidance/QuestManager.h"
#include "levels/LevelExit.h"
#include "nw/Audio.h"
#include "nw/Class.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/TextMesh.h"
#include "nw/Transform.h"

#include <algorithm>
#include <cmath>

namespace nw::bot {

namespace {

constexpr float kReadRange = 9;    // a code on a wall is legible from across a room
constexpr float kReadNear = 2.5f;  // walked up to it, it is read whatever the view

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

}  // namespace

bool ClearLine(Vector3 eye, Vector3 point, const SceneObject* target) {
    const Vector3 d = point - eye;
    const float length = d.Magnitude();
    if (length < 1e-3f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(eye, d / length, hit, length - 0.05f)) return true;
    return target && Under(hit.gameObject(), target);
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
        const float d = Under(o, target) ? 0 : (aim - goal).Magnitude();
        if (d > kReach || d >= bestDistance) continue;
        bestDistance = d;
        best = Usable{it, o, aim};
    }
    return best;
}

Objective ReadObjective() {
    Objective o;
    if (const QuestManager* quests = play::FirstLive<QuestManager>()) {
        o.text = quests->quest;
        o.target = play::ObjectOf(quests->currentQuestPosition);
        if (o.target) return o;
    }
    if (LevelExit* exit = play::FirstLive<LevelExit>()) o.target = exit->sceneObject();
    return o;
}

int CountQuestSteps() {
    return static_cast<int>(Objects::FindObjectsOfType<QuestData>(true).size());
}

ClownSighting LookForClown(const Camera* camera) {
    ClownSighting s;
    KillerClown* clown = play::FirstLive<KillerClown>();
    if (!clown) return s;
    s.clown = clown->sceneObject();
    s.position = s.clown->transform().position();
    const Vector3 chest = s.position + Vector3{0, 1.2f, 0};
    const Vector3 eye = camera ? camera->transform().position() : chest;
    s.cues.distance = (chest - eye).Magnitude();
    s.cues.inFrustum = InView(camera, chest);
    s.cues.lineOfSight = s.cues.inFrustum && ClearLine(eye, chest, s.clown);
    const bool scream = Playing(s.clown->GetComponent<AudioSource>());
    s.cues.screaming = scream;
    s.cues.soundOn = scream || Playing(clown->WarningAudioSource.Get());
    return s;
}

void ReadWalls(const Camera* camera, std::vector<std::string>& codes) {
    if (!camera) return;
    const Vector3 eye = camera->transform().position();
    for (TextMesh* text : Objects::FindObjectsOfType<TextMesh>()) {
        const std::string code = CodeFromText(text->text);
        if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        const Vector3 at = text->transform().position();
        const float distance = (at - eye).Magnitude();
        const bool legible = distance <= kReadNear || (distance <= kReadRange && InView(camera, at));
        if (legible && ClearLine(eye, at, text->sceneObject())) codes.push_back(code);
    }
}

}  // namespace nw::bot
