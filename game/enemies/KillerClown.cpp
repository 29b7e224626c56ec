#include "enemies/KillerClown.h"

#include "levels/Level.h"
#include "levels/RirodCore.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/PreferenceStore.h"
#include "nw/Random.h"
#include "nw/Time.h"
#include "persistence/GMKeys.h"
#include "world/DoorWay.h"
#include "world/LightManager.h"

#include <limits>

void KillerClown::Bind(nw::ClassBuilder<KillerClown>& b) {
    b.Field("chaseDistance", &KillerClown::chaseDistance)
        .Field("chaseSpeed", &KillerClown::chaseSpeed)
        .Field("walkSpeed", &KillerClown::walkSpeed)
        .Field("target", &KillerClown::target)
        .Field("player", &KillerClown::player)
        .Property("hasDetectedPlayer", &KillerClown::hasDetectedPlayer)
        .Field("gameOverUI", &KillerClown::gameOverUI)
        .Field("bloodSplashes", &KillerClown::bloodSplashes)
        .Field("wP", &KillerClown::wP)
        .Field("randomWPs", &KillerClown::randomWPs)
        .Field("currentWPIndex", &KillerClown::currentWPIndex)
        .Field("isPlayerDead", &KillerClown::isPlayerDead)
        .Field("playerHP", &KillerClown::playerHP)
        .Field("canSeePlayer", &KillerClown::canSeePlayer)
        .Field("objToDisableOnBabyMode", &KillerClown::objToDisableOnBabyMode)
        .Property("agent", &KillerClown::agent)
        .Property("anim", &KillerClown::anim)
        .Property("audioSource", &KillerClown::audioSource)
        .Field("WarningAudioSource", &KillerClown::WarningAudioSource)
        .Property("CurrentState", &KillerClown::CurrentState)
        .Method("RespawnClown", &KillerClown::RespawnClown)
        .Method("SetAILevel", &KillerClown::SetAILevel)
        .Method("SetNonBabyModeObjStatus", &KillerClown::SetNonBabyModeObjStatus)
        .Method("CanChasePlayer", &KillerClown::CanChasePlayer)
        .Method("ChooseNextWP", &KillerClown::ChooseNextWP)
        .Method("ShowBlood", &KillerClown::ShowBlood)
        .Method("DisableControls", &KillerClown::DisableControls)
        .Method("PlayPlayerDeathAnim", &KillerClown::PlayPlayerDeathAnim)
        .Method("ShowGameOverUI", &KillerClown::ShowGameOverUI)
        .Method("LevelFailed", &KillerClown::LevelFailed);
}
NW_REGISTER(KillerClown)

int KillerClown::CurrentState() const {
    if (isPlayerDead) return Reach;
    return hasDetectedPlayer_ ? Chase : Idle;
}

void KillerClown::Awake() {
    agent_ = GetComponent<nw::NavMeshAgent>();
    anim_ = GetComponent<nw::Animator>();
    audioSource_ = GetComponent<nw::AudioSource>();
}

void KillerClown::Start() {
    int level = nw::Prefs().GetInt(RAZUDIZ::DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY, 0);
    SetAILevel(level);
    SetNonBabyModeObjStatus(level);
    if (auto* lights = nw::Objects::FindObjectOfType<LightManager>()) lights->SetLightLevel(level);
    else nw::Log::Error("KillerClown {}: no LightManager in the loaded scenes", sceneObject()->Path());
    for (nw::NavMeshObstacle* door : nw::Objects::FindObjectsOfType<nw::NavMeshObstacle>(true)) doors_.push_back(door);
    RespawnClown();
}

namespace {
// The clown's object and every active object below it.
void DisableColliders(nw::SceneObject& object) {
    for (nw::Collider* c : object.GetComponents<nw::Collider>()) c->SetEnabled(false);
    for (nw::Transform* child : object.transform().children())
        if (child->sceneObject()->activeSelf()) DisableColliders(*child->sceneObject());
}
}  // namespace

void KillerClown::SetAILevel(int level) {
    switch (level) {
        case 0:
        case 1:
            canSeePlayer = false;
            DisableColliders(*sceneObject());
            break;
        case 2:
            chaseDistance = 14.0f;
            chaseSpeed = 3.0f;
            break;
        case 3:
            chaseDistance = 18.0f;
            chaseSpeed = 3.6f;
            break;
        case 4:
            randomWPs = true;
            chaseDistance = 23.0f;
            chaseSpeed = 4.5f;
            break;
        default: break;  // the level data's values stand
    }
}

void KillerClown::SetNonBabyModeObjStatus(int level) {
    if (level > 1) return;
    for (const auto& object : objToDisableOnBabyMode)
        if (object) object->SetActive(false);
}

bool KillerClown::HasRoute() {
    if (!wP.empty()) return true;
    // Without a route the clown has nowhere to go; say so once instead of every frame.
    if (!reportedNoRoute_) nw::Log::Error("KillerClown {}: wP holds no waypoint", sceneObject()->Path());
    reportedNoRoute_ = true;
    return false;
}

void KillerClown::RespawnClown() {
    nw::SceneObject* playerObject = nw::Objects::FindWithTag("Player");
    player = playerObject ? &playerObject->transform() : nullptr;
    agent_ = GetComponent<nw::NavMeshAgent>();
    if (agent_) agent_->SetEnabled(false);
    if (HasRoute()) {
        currentWPIndex = nw::Random::Range(0, static_cast<int>(wP.size()));
        target = wP[currentWPIndex];
        // The agent is off, so this is a teleport rather than a walk.
        if (target) transform().SetPosition(target->position());
    }
    if (agent_) agent_->SetEnabled(true);
}

bool KillerClown::CanChasePlayer() {
    if (!agent_ || !player) return false;
    // Asked every frame: where no path could be short enough none is planned, and a path that
    // stops short of the player (the player off the walkable area) never counts.
    return agent_->CompletePathLengthWithin(player->position(), chaseDistance) <= chaseDistance;
}

void KillerClown::ChooseNextWP() {
    if (!HasRoute()) return;
    const int count = static_cast<int>(wP.size());
    if (!randomWPs) {
        const int next = currentWPIndex < count - 1 ? currentWPIndex + 1 : 0;
        if (next < 0) {
            // Set from outside to a waypoint before the first: nowhere to walk. Said once per value.
            if (reportedBadIndex_ != currentWPIndex)
                nw::Log::Error("KillerClown {}: currentWPIndex {} is outside wP ({} waypoints)", sceneObject()->Path(),
                               currentWPIndex, count);
            reportedBadIndex_ = currentWPIndex;
            return;
        }
        currentWPIndex = next;
        target = wP[currentWPIndex];
    } else {
        // May draw the waypoint the clown stands at; it then draws again on the next frame.
        target = wP[nw::Random::Range(0, count)];
    }
    if (agent_ && target) agent_->SetDestination(target->position());
}

void KillerClown::RequestState(const char* state) {
    if (anim_) anim_->Play(state);
}

bool KillerClown::WithinStoppingDistance() const {
    if (!target || !agent_) return false;
    nw::Vector3 goal = target->position();
    // The agent stops stoppingDistance short of where its path ends on the mesh. The player's
    // position is the middle of its body, about 0.9 above that point, so measured to the player
    // itself a clown that has run up to a standing player would wait beside it for ever.
    if (agent_->hasPath() && agent_->destination() == goal) goal = agent_->path().corners.back();
    return nw::Vector3::Distance(transform().position(), goal) <= agent_->stoppingDistance;
}

void KillerClown::Update() {
    if (isPlayerDead) return;
    if (canSeePlayer && CanChasePlayer()) ChasePlayer();
    else WalkRoute();
    if (!isPlayerDead) MindDoors();
}

namespace {
constexpr float kDoorReach = 1.2f;   // how far ahead along its path the clown reaches for a door
constexpr float kDoorPause = 0.9f;   // seconds it stands at a door it opens
}  // namespace

// A closed door on the path ahead: one it can open it opens (it stops, the door sounds and swings);
// a locked one was not in the path when it was planned, so it plans again, round it.
void KillerClown::MindDoors() {
    if (!agent_) return;
    if (doorPauseLeft_ > 0) {
        doorPauseLeft_ -= nw::Time::deltaTime();
        if (doorPauseLeft_ > 0) return;
        agent_->isStopped = false;
    }
    if (!agent_->hasPath()) return;
    const DoorWay::Closed door = DoorWay::FirstClosedOnPath(doors_, agent_->path().corners, kDoorReach);
    if (!door) return;
    if (!door.locked && DoorWay::OpenByHand(*door.obstacle->sceneObject())) {
        agent_->isStopped = true;
        doorPauseLeft_ = kDoorPause;
        return;
    }
    // Locked since the path was planned: round it, or on to another waypoint when no way is left.
    const bool replanned = agent_->SetDestination(agent_->destination());
    if (!hasDetectedPlayer_ && (!replanned || agent_->pathStatus() != nw::NavMeshPathStatus::PathComplete))
        ChooseNextWP();
}

void KillerClown::ChasePlayer() {
    RequestState("Running");
    if (!hasDetectedPlayer_) {
        hasDetectedPlayer_ = true;
        StartRoutine(PlayScreamSound());
        if (WarningAudioSource) WarningAudioSource->SetEnabled(false);
        if (agent_) agent_->speed = chaseSpeed;
        target = player;
    }
    if (agent_ && target) agent_->SetDestination(target->position());
    if (WithinStoppingDistance()) {
        isPlayerDead = true;
        RequestState("ComboAttack_02");
    }
    if (agent_) {
        nw::NavMeshPathStatus status = agent_->pathStatus();
        if (status == nw::NavMeshPathStatus::PathInvalid || status == nw::NavMeshPathStatus::PathPartial)
            ChooseNextWP();
    }
}

void KillerClown::WalkRoute() {
    if (player && target == player) {
        // The chase has just ended: one back, so the next choice is the waypoint it was heading for.
        if (currentWPIndex > std::numeric_limits<int>::min()) currentWPIndex -= 1;
        ChooseNextWP();
    }
    // Every route frame, not only the first one after a chase.
    hasDetectedPlayer_ = false;
    if (audioSource_) audioSource_->Stop();
    if (WarningAudioSource) WarningAudioSource->SetEnabled(true);
    RequestState("Walk");
    if (agent_) agent_->speed = walkSpeed;
    if (WithinStoppingDistance()) ChooseNextWP();
}

nw::Routine KillerClown::PlayScreamSound() {
    // The first pass screams without looking at the chase.
    do {
        if (audioSource_ && !audioSource_->isPlaying()) audioSource_->Play();
        co_await nw::Seconds{2.0f};
    } while (hasDetectedPlayer_ && !isPlayerDead);
}

void KillerClown::ShowBlood(int index) {
    if (index < 0 || index >= static_cast<int>(bloodSplashes.size())) {
        nw::Log::Error("KillerClown {}: ShowBlood({}) but bloodSplashes holds {}", sceneObject()->Path(), index,
                       bloodSplashes.size());
        return;
    }
    if (bloodSplashes[index]) bloodSplashes[index]->SetActive(true);
}

void KillerClown::DisableControls() {
    auto* core = nw::Objects::FindObjectOfType<RirodCore>();
    if (core && core->Controls) core->Controls->SetActive(false);
}

void KillerClown::PlayPlayerDeathAnim() {}

void KillerClown::ShowGameOverUI() {
    // A catch that ends after the player reached the exit shows nothing over the finished level.
    if (auto* level = nw::Objects::FindObjectOfType<Level>(); level && level->finished()) return;
    if (gameOverUI) gameOverUI->SetActive(true);
}

void KillerClown::LevelFailed() {
    if (auto* level = nw::Objects::FindObjectOfType<Level>()) level->LevelFailed();
    else nw::Log::Error("KillerClown {}: no Level in the loaded scenes", sceneObject()->Path());
}
