#pragma once
// What the bot perceives of a level, and only what reaches a player's screen and ears: the HUD's
// objective line and the marker over the objective (where it sits on the screen and the distance
// written under it), the writing on the walls it has seen (in view, legible, with nothing in
// between), the exit, the doors (and a bolt on one) and the clown when in sight, and of the clown's
// sounds only how loud they are (as the mixer plays them) and how far left or right. Nothing here
// returns where something is that the player cannot see.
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

// The HUD's objective as shown this frame.
struct HudObjective {
    std::string text;                     // the objective line; empty when the HUD shows none
    bool markerShown = false;             // the marker stands over the objective on the screen
    Vector2 markerScreen{};               // where it points, in screen pixels (y up)
    std::optional<float> shownDistance;   // the metres written with the marker or the arrow
    bool arrowShown = false;              // the objective is off screen; the arrow shows instead
};
HudObjective ReadHud();

// Where the marked objective stands, as a player reads it off the screen: the marker's ray from
// the eye, as far as the distance shown; the surface under the marker when it agrees with that
// distance. Closer than 3 m the read-out shows no number: what the marker stands over then, a
// rougher reading than one with a number. `seenThing` is set to what the ray meets there.
std::optional<Vector3> LocateMarker(const Camera* camera, const HudObjective& hud, SceneObject** seenThing = nullptr);

// Whether the point would be seen from the camera: in front of it, inside its view and with
// nothing solid in between (the object `target` and its children do not count as in the way).
bool Sees(const Camera* camera, Vector3 point, const SceneObject* target = nullptr);

// The level's exit (the trigger the level ends in), when it is in sight.
std::optional<Vector3> SeeExit(const Camera* camera, float sightRange = 30);

// The clown as seen this frame; a position only when it is seen.
struct ClownSighting {
    bool seen = false;
    Vector3 position{};
};
ClownSighting LookForClown(const Camera* camera, float sightRange = 30);

// The clown's sounds as a player's ears have them: which one plays, how loud it arrives (the
// mixer's own fall-off with distance) and its balance, -1 all left to +1 all right.
struct ClownSound {
    bool heard = false;
    bool screaming = false;  // the scream (a chase) rather than the warning
    float loudness = 0;      // 0 to 1, as the mixer plays it
    float balance = 0;
};
// The ears are the scene's audio listener, as the mixer places them; `camera` only where there is none.
ClownSound ListenForClown(const Camera* camera);

// A door as the player has seen it: where its way is, which way is across it, whether it stood
// shut when last seen, and a bolt on it when one was seen (with the side of the door it is on).
struct SeenDoor {
    Ref<SceneObject> door;
    Vector3 at{};      // the middle of the door way, on the floor
    Vector3 across{};  // unit, on the ground: from one side of the way to the other
    bool closed = false;
    Vector3 leaf{};  // the middle of its leaf as last seen (what the hand goes to, open or shut)
    double seenAt = -1;
    Ref<SceneObject> bolt;  // what bolts it, once seen
    Vector3 boltAim{};      // where it is with the door shut, once seen so
    bool boltAimKnown = false;
    float boltSide = 0;  // +1 or -1 along `across`: the side the bolt is worked from; 0 both
};

// Looks at the doors in view, within `range`, with nothing solid in between: each one seen is
// added to `doors` or brought up to date there (a door out of sight keeps what was last seen).
// A bolt is made out within `boltRange` only.
void LookAtDoors(const Camera* camera, std::vector<SeenDoor>& doors, double now, float range = 14,
                 float boltRange = 6);

// The prompts of a door's bolt, as its fitting shows them.
inline constexpr const char* kBoltPrompt = "Bolt the door";
inline constexpr const char* kUnboltPrompt = "Unbolt the door";

// The loudness and balance a sound of `volume` at `source` arrives with at a listener at `ear`
// facing `right`, as the mixer plays it: as loud as authored within the source's `minDistance`,
// then falling off inversely with the distance (clamped there and at 500 m, the mixer's own
// limits). Kept apart so tests can hold it.
ClownSound Hear(Vector3 ear, Vector3 right, Vector3 source, float volume, float minDistance = 1);

// Digits written on the walls (3D texts) that the camera sees now: in view, facing it, large enough
// on the screen to read and with nothing in between. Each is added to `codes` once, the latest last.
void ReadWalls(const Camera* camera, std::vector<std::string>& codes);

// What the player would use at an objective point: the usable thing there (a part of `target`, or
// within reach of the point), and the point to aim at (the middle of its collider).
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
