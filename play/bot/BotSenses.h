#pragma once
// What the bot perceives of a level, as a player could: the objective the HUD and the path line
// show, the writing on the walls it has seen, and the clown only when it is in view or heard.
#include "play/bot/BotDecisions.h"
#include "nw/Ref.h"
#include "nw/SceneObject.h"

#include <optional>
#include <string>
#include <vector>

namespace nw {
class Camera;
}

namespace nw::bot {

struct Objective {
    Ref<SceneObject> target;  // the quest manager's target, or the exit when the level names none
    std::string text;
    bool operator==(const Objective& o) const { return target.Get() == o.target.Get() && text == o.text; }
};

// The current objective: the quest manager's text and target; a level without quests leads to
// its exit, which the player sees signed.
Objective ReadObjective();
// How many steps the level's quest chain has (its QuestData components); 0 without quests.
int CountQuestSteps();

// The clown this frame as the player could tell it from where the camera is.
struct ClownSighting {
    SceneObject* clown = nullptr;  // null: the level has none
    Vector3 position{};
    ClownCues cues;
};
ClownSighting LookForClown(const Camera* camera);

// Digits written on the walls (3D texts) that the camera sees now or that stand within reach;
// each is added to `codes` once, the latest last.
void ReadWalls(const Camera* camera, std::vector<std::string>& codes);

// What the player would use for an objective: the usable thing at the objective (on it or one of
// its parts) or standing within reach of it, and the point to aim at (the middle of its collider).
struct Usable {
    const Component* interactable = nullptr;  // the kit's Interactable
    SceneObject* object = nullptr;
    Vector3 aim{};
};
std::optional<Usable> UsableFor(const SceneObject* target, Vector3 goal);

// Whether nothing solid stands between the eye and the point (the object `target` itself, or a
// child of it, does not count as in the way).
bool ClearLine(Vector3 eye, Vector3 point, const SceneObject* target = nullptr);

}  // namespace nw::bot
