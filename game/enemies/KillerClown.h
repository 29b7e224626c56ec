#pragma once
// The hunting clown. It walks its waypoint route and, whenever the walking distance to the player
// is short enough, screams and runs at the player; reaching the player starts its attack, whose
// timed animation events then call the game-over operations below. There is no sight line: the
// clown senses the player through walls. The stored difficulty level, read once at its start,
// shapes the clown, the player's light and which objects exist.
#include "nw/Animation.h"
#include "nw/Audio.h"
#include "nw/Component.h"
#include "nw/NavAgent.h"
#include "nw/Routine.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <vector>

class KillerClown : public nw::Component {
    NW_COMPONENT(KillerClown, nw::Component)
public:
    static void Bind(nw::ClassBuilder<KillerClown>& b);

    // Derived each frame from isPlayerDead and the chase test; no field holds it.
    enum ClownAIState : int { Idle = 0, Chase = 1, Reach = 2 };

    float chaseDistance = 5.0f;  // longest path length to the player that starts or keeps a chase
    float chaseSpeed = 5.0f;
    float walkSpeed = 3.5f;
    nw::Ref<nw::Transform> target;  // a waypoint, or the player during a chase
    nw::Ref<nw::Transform> player;
    nw::Ref<nw::SceneObject> gameOverUI;
    std::vector<nw::Ref<nw::SceneObject>> bloodSplashes;
    std::vector<nw::Ref<nw::Transform>> wP;  // the route
    bool randomWPs = false;
    int currentWPIndex = 0;
    bool isPlayerDead = false;
    int playerHP = 9;  // shown by the health read-out; the clown never changes it
    bool canSeePlayer = true;
    std::vector<nw::Ref<nw::SceneObject>> objToDisableOnBabyMode;
    nw::Ref<nw::AudioSource> WarningAudioSource;  // on while walking the route

    void RespawnClown();
    void SetAILevel(int level);
    void SetNonBabyModeObjStatus(int level);
    bool CanChasePlayer();
    void ChooseNextWP();
    nw::Routine PlayScreamSound();

    // Called by the attack animation's timed events.
    void ShowBlood(int index);
    void DisableControls();
    void PlayPlayerDeathAnim();
    void ShowGameOverUI();
    void LevelFailed();

    bool hasDetectedPlayer() const { return hasDetectedPlayer_; }
    nw::Ref<nw::NavMeshAgent> agent() const { return agent_; }
    nw::Ref<nw::Animator> anim() const { return anim_; }
    nw::Ref<nw::AudioSource> audioSource() const { return audioSource_; }
    int CurrentState() const;

public:  // frame hooks
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ChasePlayer();
    void WalkRoute();
    void RequestState(const char* state);
    bool WithinStoppingDistance() const;
    bool HasRoute();
    void MindDoors();

    // Doors: the clown plans through closed doors it can open, stops at one to open it and goes
    // round a locked one.
    std::vector<nw::Ref<nw::NavMeshObstacle>> doors_;
    float doorPauseLeft_ = 0;  // seconds left standing at a door it is opening

    bool hasDetectedPlayer_ = false;
    nw::Ref<nw::NavMeshAgent> agent_;
    nw::Ref<nw::Animator> anim_;
    nw::Ref<nw::AudioSource> audioSource_;
    bool reportedNoRoute_ = false;
    int reportedBadIndex_ = 0;  // the last bad currentWPIndex logged (0 is never bad)
};
