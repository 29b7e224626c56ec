#pragma once
// A bot that plays the open level as a player would: each frame it takes what a player sees and
// hears (BotSenses), decides (BotDecisions) and acts only through the player's input: the walk
// keys, the pointer's look, the interaction key and taps on the buttons of the panels that open.
// It may find its way on the level's walkable mesh, as a player who knows the house would. Chased,
// it runs from where it hears or sees the clown, shuts a door behind it, and hides behind a door it
// has seen a bolt on until the clown's sounds fade (BotRefuge.cpp).
//
//   Bot bot(mode);   // the mode it chose on the mode screen, or none when it did not see one
//   while (...) { bot.Think(); engine.Step(); }
#include "play/bot/BotSenses.h"
#include "nw/Ref.h"
#include "nw/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace nw {
class Camera;
class Component;
namespace fps {
class FPSPlayer;
class InteractionManager;
}  // namespace fps
}  // namespace nw

namespace nw::bot {

class Bot {
public:
    // The mode the bot chose itself on the mode screen (0 Baby .. 4 NightMare), when it did: in Baby
    // the clown does not hunt. Without one it takes the clown for a hunter. `modeText` is what the
    // screen said of the mode ("Ghost: the clown senses you within 14 m and runs at 3 m/s."): the
    // distances and speed a player reads there, kept away from from the start.
    //
    // What a player keeps from one try of a level to the next: how far off the clown started its
    // chases, how fast it ran, how loud its sounds are.
    struct Memory {
        float danger = 6;
        int chasesHeard = 0;
        float pace = 1;
        float loudAtReference[2] = {1, 1};
    };
    explicit Bot(std::optional<int> modeChosen, const std::string& modeText = {}, const Memory* remembered = nullptr);
    Memory memory() const;

    // Reads, decides and presses for the coming frame.
    void Think();

    // After a game over the bot presses the failed panel's restart only while retries are allowed.
    void AllowRetry(bool allow) { allowRetry_ = allow; }

    // Seen on the screen this attempt: the game-over panel, the finished panel.
    bool caught() const { return caught_; }
    bool finished() const { return finished_; }
    // Objectives the HUD moved on from this attempt.
    int steps() const { return steps_; }

private:
    // The objective as pursued this frame: where it is, what to use there and where to stand.
    struct Goal {
        SceneObject* target = nullptr;
        Vector3 goal{};
        bool searching = false;  // at a keypad without its code, looking for it
        std::optional<Usable> usable;
        Vector3 aimAt{};
        const SceneObject* aimObject = nullptr;
        Vector3 standAt{};
    };

    bool HandlePanels(double now);
    void TypeCode(SceneObject* panel, double now);
    void Perceive(double now);
    bool Threatened(double now) const;
    void Evade(double now);
    // Running to a room it can bolt: there, the door shut and bolted, a wait until the clown's
    // sounds fade, and the bolt drawn back. False when it is not doing so.
    bool TakeRefuge(double now);
    bool ChooseRefuge(double now);
    // Shuts the door it has just run through in the clown's face, when there is time for it.
    bool CloseDoorBehind(double now);
    // Faces the point and uses what shows `prompt` there; true once used.
    bool UseByPrompt(Vector3 aim, const SceneObject* on, const char* prompt, double now);
    bool ShouldHoldBack(double now);
    // Pursuing the objective, in its states: looking for a code, going through a passage, choosing
    // what to aim at, walking there, using it.
    void Pursue(double now);
    bool LookForCode(double now);
    bool Explore(double now);
    void LookOver(double now);
    std::optional<Vector3> ExplorePoint() const;
    void ReadObjective(double now);
    void HearClown(double now);
    void GoThrough(Goal& g);
    void ChooseAim(Goal& g);
    bool Approach(const Goal& g, double now);
    void UseAt(const Goal& g, double now);
    bool FollowPath(const std::vector<Vector3>& corners);
    void Replan(Vector3 goal, double now);
    std::optional<Vector3> ApproachPoint(const SceneObject* target, Vector3 goal);
    void Turn(float yawDegrees, float pitchDegrees);
    void Face(Vector3 point, float maxTurn = 30);
    bool Stuck(double now);
    void Walk(bool forward);

    bool hunted_;  // the clown may hunt: the mode is not Baby, or not known
    bool allowRetry_ = true;
    bool caught_ = false, finished_ = false;
    int steps_ = 0;

    fps::FPSPlayer* player_ = nullptr;
    fps::InteractionManager* hands_ = nullptr;
    Camera* camera_ = nullptr;
    Vector3 me_{}, eye_{};

    // Panels: when each one came up, and the next press allowed.
    double panelSince_ = -1, nextPress_ = 0;
    Ref<SceneObject> panel_;
    const SceneObject* coveredWarned_ = nullptr;  // the covered button last reported

    // The objective as the HUD shows it, and the way to it.
    std::string objectiveText_;
    std::optional<Vector3> objectiveAt_;  // read off the marker; kept while it is off screen
    Ref<SceneObject> objectiveThing_;     // what stood under the marker there
    bool haveObjective_ = false;
    struct Place {
        Vector3 at{};
        bool seen = false;
    };
    std::vector<Place> places_;
    double lookOverAt_ = 0;
    std::optional<Vector3> explore_;
    double exploreUntil_ = 0, spinUntil_ = 0;
    double objectiveSince_ = 0;
    double keptFor_ = 0, lastThink_ = -1;  // seconds the clown kept it from this objective
    std::vector<Vector3> path_;
    Vector3 pathGoal_{};
    double replanAt_ = 0, useSince_ = -1, lastUse_ = -10;
    int steadyFrames_ = 0;  // frames the prompt has shown with the aim held
    Ref<Component> used_;  // the last thing used for this objective
    std::string usedPrompt_;
    Vector3 approachFrom_{};
    std::optional<Vector3> beyond_;
    Ref<SceneObject> lookedFor_;        // the objective the stand-point was found for
    Ref<SceneObject> aimedFor_;         // and the thing to use there
    std::optional<Vector3> approach_;

    // The keypad: codes read on the walls, the one being typed and how far.
    std::vector<std::string> codes_;
    size_t codeTried_ = 0;
    std::string typing_;
    size_t typed_ = 0;
    bool entered_ = false;
    double lookAround_ = -1;

    // The clown as last perceived: seen where it stands, or heard and guessed at.
    bool clownKnown_ = false, clownChasing_ = false, clownSeen_ = false;
    Vector3 clownAt_{};
    double clownSeenAt_ = -100;
    float clownWalk_ = 1e9f;  // its walking distance to the player when last perceived
    // Learnt as it plays, from nothing the clown holds: the walking distance its chases started at
    // (with a margin), its run against the player's walk, and how loud its sounds are at a metre.
    float danger_ = 6;
    int chasesHeard_ = 0;
    float pace_ = 1;
    // Read on the mode screen: how far the clown senses and how fast it runs, when it said so.
    std::optional<float> senses_, runs_;
    bool paceRead_ = false;
    // The clown's two sounds (the warning, the scream), each as loud as it arrives at its reference
    // distance: learnt from sightings while it is heard, loudness times distance at most.
    float loudAtReference_[2] = {1, 1};
    // The chase heard: how far off the clown is reckoned, and when that was.
    float chaseFrom_ = 10;
    double chaseHeardAt_ = -100;
    Vector3 lastSighting_{};
    double lastSightingAt_ = -100;
    std::vector<Vector3> retreat_;
    double retreatUntil_ = 0, holdSince_ = -1;

    // The doors seen so far, and a room behind one of them with a bolt, run to.
    std::vector<SeenDoor> doors_;
    enum class Refuge { None, Going, Shutting, Bolting, Waiting, Unbolting };
    Refuge refuge_ = Refuge::None;
    Ref<SceneObject> refugeDoor_;
    Vector3 refugeAt_{};
    double stageSince_ = 0, quietSince_ = -1;
    float hideLoudness_ = 1;  // the clown's loudness at the last look from hiding, and whether it falls
    bool goingAway_ = false;
    double hideSampleAt_ = 0;
    double refugeTriedAt_ = -100;
    // A door just run through, being shut in the clown's face, and till when that is tried.
    Ref<SceneObject> closing_;
    double closingUntil_ = 0, lastClosed_ = -10;

    // Getting unstuck.
    Vector3 progressFrom_{};
    double progressAt_ = 0, sidestepUntil_ = 0;
    bool sidestepLeft_ = false;
    int stuckCount_ = 0;
    double readAt_ = 0;
    double traceAt_ = 0;
    const char* state_ = "";  // for the trace
};

}  // namespace nw::bot
