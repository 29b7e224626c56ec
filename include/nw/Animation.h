#pragma once
// Animation: the animator (a state machine of clips driven by named parameters) and the simple
// animation component (clips played by name). No poses are computed: states keep time, take
// transitions, fire timed events and run their state behaviours, which is what game code sees.
// Both advance in the frame loop's animation step, after routines and delayed calls.
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nw {

class Animator;

// A timed event of a state: at `time` seconds into each pass of the clip, calls the bound operation
// `functionName` on every component of the animator's object that has one. An operation with an
// argument gets intParameter, floatParameter or stringParameter by its argument type (bool:
// intParameter != 0).
struct AnimationEventData {
    NW_STRUCT(AnimationEventData)
    float time = 0;
    std::string functionName{};
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter{};
    static void Bind(ClassBuilder<AnimationEventData>& b);
};

// One test of a transition. mode: "If" / "IfNot" (bool true / false), "Greater" / "Less" (float
// or int against threshold), "Equals" / "NotEqual" (int against threshold), "Trigger" (set
// trigger; taking the transition consumes it).
struct AnimatorCondition {
    NW_STRUCT(AnimatorCondition)
    std::string parameter{};
    std::string mode = "If";
    float threshold = 0;
    static void Bind(ClassBuilder<AnimatorCondition>& b);
};

// Leaves the state for `to` once every condition holds (and, with hasExitTime, once the state's
// normalized time reaches exitTime). No conditions and no exit time: never taken.
struct AnimatorTransition {
    NW_STRUCT(AnimatorTransition)
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    static void Bind(ClassBuilder<AnimatorTransition>& b);
};

struct AnimatorState {
    NW_STRUCT(AnimatorState)
    std::string name{};
    float length = 1.0f;  // clip length, seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions{};
    std::vector<AnimationEventData> events{};
    // Class names of StateMachineBehaviour classes attached to this state.
    std::vector<std::string> behaviours{};
    static void Bind(ClassBuilder<AnimatorState>& b);
};

// A parameter and its start value. type: "Bool", "Float", "Int" or "Trigger".
struct AnimatorParameter {
    NW_STRUCT(AnimatorParameter)
    std::string name{};
    std::string type = "Bool";
    bool defaultBool = false;
    float defaultFloat = 0;
    int defaultInt = 0;
    static void Bind(ClassBuilder<AnimatorParameter>& b);
};

// A parameter of a running animator as the console reads it: bools and triggers read 1 (set) or
// 0, ints and floats their number.
struct AnimatorParameterValue {
    NW_STRUCT(AnimatorParameterValue)
    std::string name{};
    std::string type{};  // "Bool", "Float", "Int" or "Trigger"
    float value = 0;
    static void Bind(ClassBuilder<AnimatorParameterValue>& b);
};

// The state machine shared by every animator that names it.
class AnimatorController : public Asset {
    NW_ASSET(AnimatorController, Asset)
public:
    static void Bind(ClassBuilder<AnimatorController>& b);

    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorState> states{};
    // The state entered first; empty: the first state.
    std::string defaultState{};
    // Checked from every state before the state's own transitions.
    std::vector<AnimatorTransition> anyStateTransitions{};

    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorParameter* FindParameter(const std::string& name) const;
    const AnimatorState* DefaultState() const;
    // Checks names and values; one line naming what is wrong, or empty.
    std::string Validate() const;
    void OnLoaded() override;
};

// Code attached to an animator state by class name. Each animator makes its own instances.
class StateMachineBehaviour : public Object {
public:
    using ThisClass = StateMachineBehaviour;
    using BaseClass = void;
    static constexpr const char* StaticClassName() { return "StateMachineBehaviour"; }
    static constexpr ClassKind StaticClassKind() { return ClassKind::Abstract; }
    const ClassInfo& GetClass() const override;

    virtual void OnStateEnter(Animator&) {}
    virtual void OnStateUpdate(Animator&) {}
    virtual void OnStateExit(Animator&) {}
};

// For classes derived from StateMachineBehaviour; register with NW_REGISTER as usual.
#define NW_STATE_BEHAVIOUR(Type, Base)                                               \
    NW_CLASS_COMMON_(Type, Base)                                                     \
    static constexpr ::nw::ClassKind StaticClassKind() { return ::nw::ClassKind::Abstract; } \
private:

class Animator : public Component {
    NW_COMPONENT(Animator, Component)
public:
    static void Bind(ClassBuilder<Animator>& b);
    Animator();
    ~Animator() override;

    Ref<AnimatorController> controller;
    bool applyRootMotion = false;
    float speed = 1.0f;
    // Off: disabling the animator (or its object) sends it back to the default state with every
    // parameter at its start value when enabled again.
    bool keepAnimatorStateOnDisable = false;

    // Switches to the state at its start; requesting the state that plays already continues it.
    // An unknown state name logs a warning and changes nothing.
    void Play(std::string stateName);
    // As Play: the switch is immediate, as there is no pose to blend here.
    void CrossFade(std::string stateName, float normalizedTransitionDuration);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    bool GetTrigger(const std::string& name) const;

    // The current state ("" without a controller) and how far through it is: 0 at the start, 1
    // at the end of the first pass, counting on past 1 (loops and held last frames).
    std::string currentStateName() const;
    float normalizedTime() const;
    // Every parameter and its value now, in name order (read-only field `parameters`).
    std::vector<AnimatorParameterValue> parameterValues() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }

    void OnEnable() override;
    void OnDisable() override;

    // Animation step (engine use): advances time, takes transitions, fires events.
    void StepAnimator(float dt);
    int32_t animSlot = -1;

private:
    struct Param {
        enum class Kind { Bool, Float, Int, Trigger } kind = Kind::Bool;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void EnsureStarted();
    void ResetToDefaults();
    void EnterState(const AnimatorState* state);
    bool TryTransitions(const std::vector<AnimatorTransition>& list, float normalized);
    bool ConditionsHold(const AnimatorTransition& t, float normalized) const;
    void FireEvents(float from, float to, bool includeFrom);
    Param* FindParam(const std::string& name, Param::Kind kind, bool create);
    const Param* FindParam(const std::string& name) const;
    std::vector<std::unique_ptr<StateMachineBehaviour>>& BehavioursOf(const AnimatorState* state);

    const AnimatorController* boundController_ = nullptr;  // the one the state below belongs to
    const AnimatorState* state_ = nullptr;
    float time_ = 0;          // seconds into the state
    bool freshState_ = true;  // events at time 0 still to fire
    bool started_ = false;
    std::map<std::string, Param, std::less<>> params_;
    std::map<const AnimatorState*, std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<std::string> warned_{};
};

// A named clip of the simple animation component.
struct AnimationClipData {
    NW_STRUCT(AnimationClipData)
    std::string name{};
    float length = 1.0f;
    bool loop = false;
    static void Bind(ClassBuilder<AnimationClipData>& b);
};

// The simple animation component: clips by name; `clip` plays when enabled if playAutomatically.
class Animation : public Component {
    NW_COMPONENT(Animation, Component)
public:
    static void Bind(ClassBuilder<Animation>& b);
    ~Animation() override;

    std::vector<AnimationClipData> clips{};
    std::string clip{};  // the default clip's name
    bool playAutomatically = true;

    // Plays the default clip from its start; false when there is none.
    bool Play();
    // Plays the named clip from its start; false for an unknown name.
    bool Play(std::string name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
    // Seconds into the playing clip.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;

    void StepAnimation(float dt);
    int32_t animSlot = -1;

private:
    const AnimationClipData* playing_ = nullptr;
    float time_ = 0;
};

}  // namespace nw
