#pragma once
// The bot's own decisions, kept apart from what it reads and what it presses so that each can be
// checked on its own: where to turn and whether to walk, whether the clown is perceived, which way
// to run from it, and the code a text on the wall gives.
#include "nw/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::bot {

// Yaw in degrees as the kit turns the body: 0 faces +z, 90 faces +x.
float YawTowards(Vector3 from, Vector3 to);
// Pitch in degrees as the kit aims the camera: looking down is positive.
float PitchTowards(Vector3 eye, Vector3 point);
// The signed turn from one yaw to another, within -180..180.
float TurnBetween(float fromYaw, float toYaw);

struct Steering {
    float turn = 0;        // degrees to turn this frame, right positive
    bool forward = false;  // hold the walk key
};

// Turns towards the corner ahead and walks once it is nearly faced, so the player keeps to the
// path around a corner instead of cutting it: the turn is at most maxTurn a frame.
Steering SteerTowards(Vector3 position, float yaw, Vector3 corner, float maxTurn = 25, float walkWithin = 35);

// The path's corner to head for: on from the leg nearest to the player, the first corner more than
// `reached` away on the ground; the last corner when every one is that close. None for an empty path.
std::optional<Vector3> NextCorner(const std::vector<Vector3>& corners, Vector3 position, float reached = 0.35f);

// Where a sound heard with a balance (-1 all left .. +1 all right) may come from: two ways only
// ears tell, in front or behind, as yaws in degrees.
struct Bearings {
    float front = 0, behind = 0;
};
Bearings BearingsOfSound(float yaw, float balance);

// How far a sound is from how loud it arrives, against its loudness times distance where it falls
// off (the mixer's fall-off is inverse with distance past the sound's reference distance, where
// that product stays the same). A sound at full loudness comes out at its reference distance:
// nearer, ears cannot tell. Never under a metre.
float DistanceFromLoudness(float loudness, float loudnessTimesDistance);

// A place the player could run to, with the walking lengths from the player and from the clown.
struct RetreatOption {
    Vector3 point{};
    float playerPath = 0;     // the player's walk there
    float clownPath = 0;      // the clown's walk there (infinity when it cannot get there)
    float nearestToClown = 0; // how close the player's walk passes the clown's position
};

// The best place to run to: reachable without passing within keepClear of the clown, reached
// with a lead on it (the clown walking clownPace times the player's speed), and then the one the
// clown has farthest to walk to; without such a place, the one with the best lead. None when every
// way leads past the clown.
std::optional<RetreatOption> ChooseRetreat(const std::vector<RetreatOption>& options, float keepClear = 3.0f,
                                           float clownPace = 1.0f);

// What a mode's description says of the clown: the first distance in metres it names ("senses you
// within 14 m", "23 m") and the first speed ("runs at 3 m/s", "4.5 m/s"); none where it names none.
struct ModeReading {
    std::optional<float> senseMetres, runSpeed;
};
ModeReading ReadModeText(std::string_view text);

// The code a text shows: its longest run of digits ("Code: 4711" gives "4711"); empty when it has none.
std::string CodeFromText(std::string_view text);

}  // namespace nw::bot
