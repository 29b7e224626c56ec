/*
 * Runs a state machine over an animator controller: it keeps the current state, its time and the
 * parameters, and calls behaviours and timed events as time passes. EnsureStarted binds the
 * controller lazily, on enabling or on a later call that finds it changed. StepAnimator advances
 * the time, fires the events passed, runs the update hooks and tries the transitions, in that
 * order. Hooks and events may call Play and so re-enter EnterState, which is why state_ is
 * compared with the earlier state after such calls. warned_ holds keys of problems already logged,
 * so a repeated one is reported once.
 */
#include "engine/anim/AnimationService.h"
#include "nw/Log.h"
#include "nw/Mathf.h"
#include "nw/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace nw {

namespace {
// Event calls take their argument from the event itself, never from references.
class EventValueContext final : public ValueContext {
public:
    bool ResolveRef(const Json& value, const ClassInfo&, Object*& out) override {
        out = nullptr;
        return Fail("no reference", value);
    }
    Json EncodeRef(const Object*) override { return nullptr; }
};

// Calls functionName on one component; false when it has no such operation it can call.
bool CallEventOn(Component& c, const AnimationEventData& e) {
    std::vector<const MethodInfo*> methods = c.GetClass().FindMethods(e.functionName);
    // Kept as a fallback: an overload taking an int, float, string or bool is preferred, and the
    // first such one found is called.
    const MethodInfo* zero = nullptr;
    for (const MethodInfo* m : methods) {
        void* self = m->owner->cast(&c);
        if (m->arity == 0) {
            if (!zero) zero = m;
            continue;
        }
        if (m->argType == typeid(int)) {
            m->invokeRaw(self, &e.intParameter);
        } else if (m->argType == typeid(float)) {
            m->invokeRaw(self, &e.floatParameter);
        } else if (m->argType == typeid(std::string)) {
            m->invokeRaw(self, &e.stringParameter);
        } else if (m->argType == typeid(bool)) {
            // A bool argument is taken from the integer: 0 is false, anything else true.
            const bool b = e.intParameter != 0;
            m->invokeRaw(self, &b);
        } else {
            continue;
        }
        return true;
    }
    if (!zero) return false;
    EventValueContext ctx;
    return zero->invokeJson(zero->owner->cast(&c), nullptr, ctx, nullptr);
}
}  // namespace

void Animator::Bind(ClassBuilder<Animator>& b) {
    b.Field("controller", &Animator::controller)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
        .Property("currentStateName", &Animator::currentStateName)
        .Property("normalizedTime", &Animator::normalizedTime)
        .Property("parameters", &Animator::parameterValues)
        .Method<std::string>("Play", &Animator::Play)
        .Method<std::string>("SetTrigger", &Animator::SetTrigger)
        .Method<std::string>("ResetTrigger", &Animator::ResetTrigger)
        // Parameters by name, so a script can drive and read them.
        .Method("SetBool", &Animator::SetBool, {"name", "value"})
        .Method("SetFloat", &Animator::SetFloat, {"name", "value"})
        .Method("SetInteger", &Animator::SetInteger, {"name", "value"})
        .Method("GetBool", &Animator::GetBool, {"name"})
        .Method("GetFloat", &Animator::GetFloat, {"name"})
        .Method("GetInteger", &Animator::GetInteger, {"name"})
        .Method("GetTrigger", &Animator::GetTrigger, {"name"});
}
NW_REGISTER(Animator)

Animator::Animator() = default;

Animator::~Animator() {
    if (animSlot >= 0)
        if (auto* s = anim::AnimationService::Current()) s->Remove(this);
}

void Animator::OnEnable() {
    if (auto* s = anim::AnimationService::Current()) s->Add(this);
    // Forces a restart from the default state and default parameters. With the keep flag set and
    // the same controller, state, time and parameters carry on.
    if (!keepAnimatorStateOnDisable) started_ = false;
    EnsureStarted();
}

void Animator::OnDisable() {
    if (auto* s = anim::AnimationService::Current()) s->Remove(this);
}

void Animator::EnsureStarted() {
    const AnimatorController* c = controller.Get();
    if (started_ && boundController_ == c) return;
    // Set before any hook runs, as is boundController_: an enter hook that calls Play comes back
    // here and must find the start already done.
    started_ = true;
    // A new controller starts from scratch; its old state's behaviours are not told, as they
    // belong to a state machine that no longer runs here.
    state_ = nullptr;
    behaviours_.clear();
    boundController_ = c;
    ResetToDefaults();
    if (c) EnterState(c->DefaultState());
}

void Animator::ResetToDefaults() {
    params_.clear();
    if (!boundController_) return;
    for (const AnimatorParameter& p : boundController_->parameters) {
        Param v;
        if (p.type == "Float") v.kind = Param::Kind::Float;
        else if (p.type == "Int") v.kind = Param::Kind::Int;
        else if (p.type == "Trigger") v.kind = Param::Kind::Trigger;
        v.b = p.type == "Bool" && p.defaultBool;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        params_[p.name] = v;
    }
}

// Creates a state's behaviours on first use and keeps them until the next restart clears the map,
// so their members survive leaving and re-entering the state. The state must not be null.
std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(const AnimatorState* state) {
    auto it = behaviours_.find(state);
    if (it != behaviours_.end()) return it->second;
    auto& list = behaviours_[state];
    for (const std::string& name : state->behaviours) {
        const ClassInfo* cls = ClassRegistry::Get().Find(name);
        if (!cls || !cls->create || !cls->IsA(ClassOf<StateMachineBehaviour>())) continue;  // named on load
        std::unique_ptr<Object> obj = cls->create();
        auto* b = static_cast<StateMachineBehaviour*>(ClassOf<StateMachineBehaviour>().cast(obj.get()));
        obj.release();
        list.emplace_back(b);
    }
    return list;
}

// Exit hooks run while state_ still names the old state. If one calls Play for another state, the
// nested call makes that change and the outer one gives up its own target.
void Animator::EnterState(const AnimatorState* next) {
    if (state_) {
        const AnimatorState* leaving = state_;
        for (auto& b : BehavioursOf(leaving)) b->OnStateExit(*this);
        if (state_ != leaving) return;  // an exit hook chose another state itself
    }
    state_ = next;
    time_ = 0;
    // Lets the next step include events at time 0, which lie on the open end of its range.
    freshState_ = true;
    if (!next) return;
    for (auto& b : BehavioursOf(next)) {
        b->OnStateEnter(*this);
        if (state_ != next) return;
    }
}

void Animator::Play(std::string stateName) {
    EnsureStarted();
    const AnimatorState* s = boundController_ ? boundController_->FindState(stateName) : nullptr;
    if (!s) {
        if (std::find(warned_.begin(), warned_.end(), "state:" + stateName) == warned_.end()) {
            warned_.push_back("state:" + stateName);
            Log::Warning("Animator on '{}': no state \"{}\"", sceneObject()->Path(), stateName);
        }
        return;
    }
    if (s == state_) return;  // the playing state continues
    EnterState(s);
}

// The float is ignored: the switch is immediate.
void Animator::CrossFade(std::string stateName, float) { Play(std::move(stateName)); }

// Null is returned just when the name is missing and create is false, which lets the setters use
// the result unchecked. An existing parameter keeps its kind, whatever kind is asked for; an
// undeclared one is added with that kind.
Animator::Param* Animator::FindParam(const std::string& name, Param::Kind kind, bool create) {
    EnsureStarted();
    auto it = params_.find(name);
    if (it != params_.end()) return &it->second;
    if (!create) return nullptr;
    if (boundController_ && std::find(warned_.begin(), warned_.end(), "param:" + name) == warned_.end()) {
        warned_.push_back("param:" + name);
        Log::Warning("Animator on '{}': parameter \"{}\" is not declared by its controller", sceneObject()->Path(),
                     name);
    }
    Param& p = params_[name];
    p.kind = kind;
    return &p;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) { FindParam(name, Param::Kind::Bool, true)->b = value; }
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name);
    return p && p->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    Param* p = FindParam(name, Param::Kind::Float, true);
    // Both number forms are kept in step: 2.7 stores 2.7 in f and 2 in i, so an integer read still
    // works.
    p->f = value;
    p->i = static_cast<int>(value);
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name);
    // Declared defaults fill i and f separately, so an Int must be read from i to get its own
    // default.
    return !p ? 0.0f : p->kind == Param::Kind::Int ? static_cast<float>(p->i) : p->f;
}
void Animator::SetInteger(const std::string& name, int value) {
    Param* p = FindParam(name, Param::Kind::Int, true);
    p->i = value;
    p->f = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name);
    return p ? p->i : 0;
}
void Animator::SetTrigger(std::string name) { FindParam(name, Param::Kind::Trigger, true)->b = true; }
void Animator::ResetTrigger(std::string name) {
    if (Param* p = FindParam(name, Param::Kind::Trigger, false)) p->b = false;
}
bool Animator::GetTrigger(const std::string& name) const { return GetBool(name); }

std::string Animator::currentStateName() const {
    // The lazy start changes members, hence the cast; a first read may enter the default state and
    // run its enter hooks.
    const_cast<Animator*>(this)->EnsureStarted();
    return state_ ? state_->name : std::string();
}

void AnimatorParameterValue::Bind(ClassBuilder<AnimatorParameterValue>& b) {
    b.Field("name", &AnimatorParameterValue::name)
        .Field("type", &AnimatorParameterValue::type)
        .Field("value", &AnimatorParameterValue::value);
}
NW_REGISTER(AnimatorParameterValue)

std::vector<AnimatorParameterValue> Animator::parameterValues() const {
    const_cast<Animator*>(this)->EnsureStarted();
    std::vector<AnimatorParameterValue> out;
    for (const auto& [name, p] : params_) {
        switch (p.kind) {
            case Param::Kind::Bool: out.push_back({name, "Bool", p.b ? 1.0f : 0.0f}); break;
            case Param::Kind::Trigger: out.push_back({name, "Trigger", p.b ? 1.0f : 0.0f}); break;
            case Param::Kind::Int: out.push_back({name, "Int", static_cast<float>(p.i)}); break;
            case Param::Kind::Float: out.push_back({name, "Float", p.f}); break;
        }
    }
    return out;
}

float Animator::normalizedTime() const {
    const_cast<Animator*>(this)->EnsureStarted();
    if (!state_) return 0;
    // Not wrapped for loops: 2.5 seconds into a 1 second state gives 2.5. A state without length
    // counts as finished.
    return state_->length > 0 ? time_ / state_->length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, float normalized) const {
    // A transition with neither condition nor exit time would otherwise fire on the first step.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime && normalized < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        // A missing parameter blocks the transition, even for IfNot.
        if (!p) return false;
        const float value = p->kind == Param::Kind::Int ? static_cast<float>(p->i) : p->f;
        // Stays false for a mode not named below, which blocks the transition. Equals and NotEqual
        // work on whole numbers, so a threshold of 3.9 counts as 3.
        bool holds = false;
        if (c.mode == "If" || c.mode == "Trigger") holds = p->b;
        else if (c.mode == "IfNot") holds = !p->b;
        else if (c.mode == "Greater") holds = value > c.threshold;
        else if (c.mode == "Less") holds = value < c.threshold;
        else if (c.mode == "Equals") holds = p->i == static_cast<int>(c.threshold);
        else if (c.mode == "NotEqual") holds = p->i != static_cast<int>(c.threshold);
        if (!holds) return false;
    }
    return true;
}

// List order is priority: the first transition that holds is taken and ends the search.
// boundController_ must be set, which StepAnimator checks.
bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list, float normalized) {
    for (const AnimatorTransition& t : list) {
        const AnimatorState* to = boundController_->FindState(t.to);
        if (!to || !ConditionsHold(t, normalized)) continue;
        // Without this, a condition that stays true would restart the state at each step. A
        // state's own transitions may lead back to itself.
        if (&list == &boundController_->anyStateTransitions && to == state_) continue;  // no self re-entry
        // Taking a transition uses up the triggers it tested.
        for (const AnimatorCondition& c : t.conditions)
            if (auto it = params_.find(c.parameter); it != params_.end() && it->second.kind == Param::Kind::Trigger)
                it->second.b = false;
        // Triggers are cleared first, so a hook run by this call can set one again for a later
        // step.
        EnterState(to);
        return true;
    }
    return false;
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState* state = state_;
    if (!state || state->events.empty()) return;
    std::vector<const AnimationEventData*> events;
    for (const AnimationEventData& e : state->events) events.push_back(&e);
    // Sorting pointers leaves the state's own list alone; a stable sort keeps events with equal
    // times in their listed order.
    std::stable_sort(events.begin(), events.end(), [](auto* a, auto* b) { return a->time < b->time; });
    const float length = state->length;
    // Passes of the clip covered by (from, to]: one for a clip that plays once, each loop otherwise
    // (bounded, so a huge step over a tiny clip cannot spin).
    const int firstPass = state->loop && length > 0 ? static_cast<int>(std::floor(from / length)) : 0;
    const int lastPass = state->loop && length > 0 ? static_cast<int>(std::floor(to / length)) : 0;
    for (int pass = firstPass; pass <= lastPass && pass - firstPass < 64; ++pass) {
        for (const AnimationEventData* e : events) {
            const float at = e->time + static_cast<float>(pass) * (state->loop ? length : 0.0f);
            // With a looping length of 1 and a step from 0.9 to 1.1, passes 0 and 1 are tried: an
            // event at 0.05 gives 0.05, outside, then 1.05, inside. Leaving out from keeps an
            // event on the border of two steps from firing twice.
            const bool inside = (at > from || (includeFrom && at == from)) && at <= to;
            if (!inside) continue;
            bool received = false;
            for (const auto& c : sceneObject()->components()) {
                if (!c || c.get() == this) continue;
                // The call stands left of the || so that later components still get the event
                // after one has received it.
                received = CallEventOn(*c, *e) || received;
                if (state_ != state || !isActiveAndEnabled()) return;  // the event moved things on
            }
            if (!received) {
                const std::string key = "event:" + state->name + ":" + e->functionName;
                if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                    warned_.push_back(key);
                    Log::Warning("Animator on '{}': event \"{}\" of state \"{}\" has no receiver",
                                 sceneObject()->Path(), e->functionName, state->name);
                }
            }
        }
    }
}

void Animator::StepAnimator(float dt) {
    EnsureStarted();
    const AnimatorState* state = state_;
    if (!state || !boundController_) return;
    // A step of 0.02 at speed 2 and state speed 0.5 advances 0.02. Negative products become 0, so
    // time holds instead of running back.
    const float advance = Mathf::Max(0.0f, dt * speed * state->speed);
    const float from = time_;
    time_ += advance;
    const bool includeFrom = freshState_;
    // Cleared before the events, because one that enters a new state sets it again for that
    // state's first step.
    freshState_ = false;
    FireEvents(from, time_, includeFrom);
    if (state_ != state || !isActiveAndEnabled()) return;
    for (auto& b : BehavioursOf(state)) {
        b->OnStateUpdate(*this);
        if (state_ != state) return;
    }
    const float normalized = normalizedTime();
    // Any-state transitions go first, and the state's own are tried when none was taken, so a step
    // takes at most one from these lists.
    if (!TryTransitions(boundController_->anyStateTransitions, normalized))
        TryTransitions(state->transitions, normalized);
}

}  // namespace nw
