/*
 * Binds the animation controller's data types to named fields for reflection and checks a loaded
 * controller for mistakes. Validate walks parameters, then states with their events and
 * behaviours, and then transitions, stopping at the first fault and returning it as text; an empty
 * string means none was found. OnLoaded runs that check and only logs the result, so a faulty
 * controller stays in memory and lookups on it must cope with missing names. The finders return
 * pointers into the controller's own vectors, with null for no match.
 */
#include "nw/Animation.h"
#include "nw/Log.h"

#include <cmath>
#include <set>
#include <string_view>
#include <unordered_set>

namespace nw {

void AnimationEventData::Bind(ClassBuilder<AnimationEventData>& b) {
    b.Field("time", &AnimationEventData::time)
        .Field("functionName", &AnimationEventData::functionName)
        .Field("intParameter", &AnimationEventData::intParameter)
        .Field("floatParameter", &AnimationEventData::floatParameter)
        .Field("stringParameter", &AnimationEventData::stringParameter);
}
NW_REGISTER(AnimationEventData)

void AnimatorCondition::Bind(ClassBuilder<AnimatorCondition>& b) {
    // The mode is bound as plain text with no limit on its values, so a misspelt one gets through
    // binding and is caught by CheckTransitions.
    b.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}
NW_REGISTER(AnimatorCondition)

void AnimatorTransition::Bind(ClassBuilder<AnimatorTransition>& b) {
    b.Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
}
NW_REGISTER(AnimatorTransition)

void AnimatorState::Bind(ClassBuilder<AnimatorState>& b) {
    b.Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("transitions", &AnimatorState::transitions)
        .Field("events", &AnimatorState::events)
        .Field("behaviours", &AnimatorState::behaviours);
}
NW_REGISTER(AnimatorState)

void AnimatorParameter::Bind(ClassBuilder<AnimatorParameter>& b) {
    b.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt);
}
NW_REGISTER(AnimatorParameter)

void AnimatorController::Bind(ClassBuilder<AnimatorController>& b) {
    b.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("anyStateTransitions", &AnimatorController::anyStateTransitions);
}
NW_REGISTER(AnimatorController)

const ClassInfo& StateMachineBehaviour::GetClass() const { return ClassOf<StateMachineBehaviour>(); }

// Scans in order and returns the first match. The pointer aims into the states vector, so adding
// or removing states can leave it dangling.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// An empty defaultState means the first state in the list. A name that matches nothing gives null
// rather than falling back to the first state, so callers must handle null in both the empty and
// the misnamed case.
const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

namespace {
// Matching is exact and case-sensitive: "Bool" passes, "bool" does not. A new type must also be
// added to the message in Validate, which spells the list out by hand.
const std::set<std::string> kParamTypes = {"Bool", "Float", "Int", "Trigger"};
const std::set<std::string> kModes = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual", "Trigger"};

// Names are looked up in sets made once: a controller's check stays linear in its size, not in
// its states times its transitions.
using Names = std::unordered_set<std::string_view>;

// Returns the first fault, or an empty string when the list is sound. The where text leads each
// message and the index counts from zero, as in: state "Run" transition 0: no state "Jmp" to go
// to. A transition without conditions passes.
std::string CheckTransitions(const Names& states, const Names& parameters, const std::vector<AnimatorTransition>& list,
                             const std::string& where) {
    for (size_t i = 0; i < list.size(); ++i) {
        const AnimatorTransition& t = list[i];
        const std::string at = where + " transition " + std::to_string(i);
        if (!states.count(t.to)) return at + ": no state \"" + t.to + "\" to go to";
        for (const AnimatorCondition& cond : t.conditions) {
            if (!parameters.count(cond.parameter)) return at + ": no parameter \"" + cond.parameter + "\"";
            if (!kModes.count(cond.mode))
                return at + ": condition mode \"" + cond.mode +
                       "\" is none of If, IfNot, Greater, Less, Equals, NotEqual, Trigger";
        }
    }
    return {};
}
}  // namespace

std::string AnimatorController::Validate() const {
    // The set holds views into the controller's own strings, not copies, so parameters must not
    // change while it is in use. The same goes for stateNames below.
    Names parameterNames;
    for (const AnimatorParameter& p : parameters) {
        if (p.name.empty()) return "a parameter has no name";
        if (!kParamTypes.count(p.type))
            return "parameter \"" + p.name + "\" has type \"" + p.type + "\"; expected Bool, Float, Int or Trigger";
        // insert reports false in second when the name is already there, so one call both records
        // the name and detects a duplicate.
        if (!parameterNames.insert(p.name).second) return "parameter \"" + p.name + "\" is declared twice";
    }
    Names stateNames;
    for (const AnimatorState& s : states) {
        const std::string at = "state \"" + s.name + "\"";
        if (s.name.empty()) return "a state has no name";
        if (!stateNames.insert(s.name).second) return at + " is declared twice";
        // Written as a negated comparison so that NaN fails too, since NaN > 0 is false; isfinite
        // then turns away infinity. The event check below relies on this length as its upper
        // bound.
        if (!(s.length > 0) || !std::isfinite(s.length)) return at + ": length must be above 0 seconds";
        for (const AnimationEventData& e : s.events) {
            if (e.functionName.empty()) return at + ": an event has no functionName";
            // Both ends are allowed: in a state of length 1.5, events at 0 and at 1.5 pass and one
            // at 1.6 is reported.
            if (e.time < 0 || e.time > s.length)
                return at + ": event \"" + e.functionName + "\" at " + std::to_string(e.time) +
                       " s lies outside the clip";
        }
        for (const std::string& b : s.behaviours) {
            const ClassInfo* cls = ClassRegistry::Get().Find(b);
            // The null test must come first, as the other two read through cls. A class without a
            // create function is refused because no instance could be made from its name.
            if (!cls || !cls->IsA(ClassOf<StateMachineBehaviour>()) || !cls->create)
                return at + ": \"" + b + "\" is not a state behaviour class";
        }
    }
    // Transitions once every state is known (a transition may name a later state).
    for (const AnimatorState& s : states)
        if (auto e = CheckTransitions(stateNames, parameterNames, s.transitions, "state \"" + s.name + "\"");
            !e.empty())
            return e;
    // An empty name is fine here, because DefaultState then takes the first state.
    if (!defaultState.empty() && !stateNames.count(defaultState)) return "no default state \"" + defaultState + "\"";
    return CheckTransitions(stateNames, parameterNames, anyStateTransitions, "any-state");
}

void AnimatorController::OnLoaded() {
    // The asset hook cannot refuse a load, so say what is wrong once; animators skip the bad parts.
    if (std::string e = Validate(); !e.empty()) Log::Error("animator controller {}: {}", path(), e);
}

}  // namespace nw
