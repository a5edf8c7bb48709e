/*
 * Turns the JSON of an animator controller or a shared clip set into a record whose names are
 * already resolved to indices. Reading first fills the described fields, then checks them and
 * links conditions, transitions, blends and handlers by position in the controller's lists. The
 * order matters: names are indexed before anything refers to them, and shared clips are appended
 * before states look clips up. The linking code relies on ReadContext::Fail not returning, while
 * nested ReadContext::Scope objects build the path that a failure reports.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/StateMachineBehaviour.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiko {
namespace {

using ParameterType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Fails at "/<list>/<i>/name" on the first name that an earlier record already has; otherwise
// fills `index` with each name's position.
template <class Record, class Index>
void IndexNames(const std::vector<Record>& records, std::string_view list, std::string_view what, Index& index,
                ReadContext& c) {
    index.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // emplace leaves an existing entry alone and reports false, so the failure points at the
        // later record: with names A, B, A it is index 2.
        if (index.emplace(records[i].name, static_cast<int>(i)).second) continue;
        ReadContext::Scope inList(c, list);
        ReadContext::Scope atIndex(c, i);
        ReadContext::Scope atName(c, "name");
        c.Fail(fmt::format("a second {} named '{}'", what, records[i].name));
    }
}

// The modes a parameter type can be tested with, for error messages; empty when `mode` fits.
std::string_view ModesIfNotFitting(ParameterType type, Mode mode) {
    switch (type) {
        case ParameterType::Bool: return mode == Mode::If || mode == Mode::IfNot ? "" : "If or IfNot";
        case ParameterType::Trigger: return mode == Mode::If ? "" : "If";
        case ParameterType::Float: return mode == Mode::Greater || mode == Mode::Less ? "" : "Greater or Less";
        // Accepts whatever is not a bool test, which leaves exactly the four comparisons named in
        // the message.
        case ParameterType::Int: return mode != Mode::If && mode != Mode::IfNot ? "" : "Greater, Less, Equals or NotEqual";
    }
    return "";
}

// Resolves the condition's parameter name to an index, then checks the mode against that
// parameter's type. It needs the controller's parameter index to be filled already.
void LinkCondition(const AnimatorController& controller, AnimatorCondition& condition, ReadContext& c) {
    condition.parameterIndex = controller.ParameterIndex(condition.parameter);
    if (condition.parameterIndex < 0) {
        ReadContext::Scope atParameter(c, "parameter");
        c.Fail("a parameter of this controller", condition.parameter);
    }
    // The index is not negative here, because the failure above does not return; a -1 cast to
    // size_t would read far outside the vector.
    const AnimatorControllerParameter& parameter =
        controller.parameters[static_cast<std::size_t>(condition.parameterIndex)];
    if (const std::string_view modes = ModesIfNotFitting(parameter.type, condition.mode); !modes.empty()) {
        ReadContext::Scope atMode(c, "mode");
        c.Fail(fmt::format("{} for the {} parameter '{}'", modes, EnumName(parameter.type), parameter.name),
               std::string(EnumName(condition.mode)));
    }
}

// Resolves the destination and checks the timing and conditions of one transition, whether it
// belongs to a state or to the any-state list. `j` must be the JSON of this same transition.
void LinkTransition(const AnimatorController& controller, AnimatorStateTransition& transition, const Json& j,
                    ReadContext& c) {
    // Presence has to come from the JSON: an exit time of 0 is valid and is also the field's
    // initial value, so the number alone cannot tell given from absent.
    transition.hasExitTime = j.contains("exitTime");
    // All state names are indexed before the first state is linked, so a transition may lead to a
    // state listed later, or back to its own.
    transition.destination = controller.StateIndex(transition.to);
    if (transition.destination < 0) {
        ReadContext::Scope atTo(c, "to");
        c.Fail("a state of this controller", transition.to);
    }
    if (transition.conditions.empty() && !transition.hasExitTime)
        c.Fail("a transition needs conditions or an exit time (it would be taken at once, every frame)");
    if (transition.exitTime < 0) {
        ReadContext::Scope atExit(c, "exitTime");
        c.Fail("an exit time of 0 or more", transition.exitTime);
    }
    if (transition.duration < 0) {
        ReadContext::Scope atDuration(c, "duration");
        c.Fail("a duration of 0 seconds or more", transition.duration);
    }
    for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
        ReadContext::Scope inConditions(c, "conditions");
        ReadContext::Scope atCondition(c, i);
        LinkCondition(controller, transition.conditions[i], c);
    }
}

// The index of the clip called `name` (own or shared); fails at the context when there is none.
int ClipIndex(const AnimatorController& controller, const std::string& name, ReadContext& c) {
    auto clip = std::find_if(controller.clips.begin(), controller.clips.end(),
                             [&](const AnimationClip& k) { return k.name == name; });
    if (clip == controller.clips.end()) c.Fail("a clip of this controller", name);
    return static_cast<int>(clip - controller.clips.begin());
}

// Links a blend's parameter and clips, and requires strictly rising thresholds, so that a
// parameter value falls between one pair of neighbours at most.
void LinkBlend(const AnimatorController& controller, BlendTree& blend, ReadContext& c) {
    ReadContext::Scope atBlend(c, "blend");
    blend.parameterIndex = controller.ParameterIndex(blend.parameter);
    // The index test comes first so that an unknown name never indexes the vector; both cases give
    // the same error.
    if (blend.parameterIndex < 0 ||
        controller.parameters[static_cast<std::size_t>(blend.parameterIndex)].type != ParameterType::Float) {
        ReadContext::Scope atParameter(c, "parameter");
        c.Fail("a Float parameter of this controller", blend.parameter);
    }
    for (std::size_t i = 0; i < blend.motions.size(); ++i) {
        ReadContext::Scope inMotions(c, "motions");
        ReadContext::Scope atMotion(c, i);
        BlendMotion& motion = blend.motions[i];
        {
            ReadContext::Scope atClip(c, "clip");
            motion.clipIndex = ClipIndex(controller, motion.clip, c);
        }
        // Equal thresholds fail too, since they would leave no width to weight across: 0, 0.5, 0.5
        // fails at motion 2.
        if (i > 0 && motion.threshold <= blend.motions[i - 1].threshold) {
            ReadContext::Scope atThreshold(c, "threshold");
            c.Fail(fmt::format("a threshold above the previous motion's ({})", blend.motions[i - 1].threshold),
                   motion.threshold);
        }
    }
}

// Links one state to its clips, transitions and handlers. `behaviours` is a running total across
// the controller's states, so states must be linked in list order, starting from 0.
void LinkState(const AnimatorController& controller, AnimatorState& state, std::size_t& behaviours, const Json& j,
               ReadContext& c) {
    // Must be the same hash that AnimatorStateInfo::IsName computes, or a state would not
    // recognise its own name.
    state.nameHash = std::hash<std::string_view>{}(state.name);
    if (!state.clip.empty() && !state.blend.motions.empty())
        c.Fail("either a clip or a blend, not both");
    if (!state.clip.empty()) {
        {
            ReadContext::Scope atClip(c, "clip");
            state.clipIndex = ClipIndex(controller, state.clip, c);
        }
    }
    if (!state.blend.motions.empty()) LinkBlend(controller, state.blend, c);
    // The clip that gives the length is the state's own, else the first motion of its blend. With
    // neither it is -1, and the state keeps the length from the data, or the initial 1 second.
    const int lengthClip = state.clipIndex >= 0 ? state.clipIndex
                           : state.blend.motions.empty() ? -1
                                                         : state.blend.motions.front().clipIndex;
    if (lengthClip >= 0) {
        // Asks the JSON, because `length` holds its initial value even when the key is absent.
        if (j.contains("length")) {
            ReadContext::Scope atLength(c, "length");
            c.Fail("no length: a state with a clip lasts as long as its clip");
        }
        state.length = controller.clips[static_cast<std::size_t>(lengthClip)].length;
    }
    // Normalised time divides by the length.
    if (state.length <= 0) {
        ReadContext::Scope atLength(c, "length");
        c.Fail("a length above 0 seconds", state.length);
    }
    for (std::size_t i = 0; i < state.transitions.size(); ++i) {
        ReadContext::Scope inTransitions(c, "transitions");
        ReadContext::Scope atTransition(c, i);
        LinkTransition(controller, state.transitions[i], j.at("transitions").at(i), c);
    }
    // Handlers of all states share one numbering: states with 2, 0 and 3 handlers start at 0, 2
    // and 2, and the total ends at 5.
    state.firstBehaviour = behaviours;
    state.behaviourTypes.clear();
    for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
        const StateMachineBehaviourType* type = FindStateMachineBehaviourType(state.behaviours[i]);
        if (!type) {
            ReadContext::Scope inBehaviours(c, "behaviours");
            ReadContext::Scope atBehaviour(c, i);
            c.Fail("a registered state handler", state.behaviours[i]);
        }
        state.behaviourTypes.push_back(type);
    }
    behaviours += state.behaviourTypes.size();
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        const float time = state.events[i].time;
        if (time >= 0 && time <= 1) continue;
        ReadContext::Scope inEvents(c, "events");
        ReadContext::Scope atEvent(c, i);
        ReadContext::Scope atTime(c, "time");
        c.Fail("a normalised time from 0 to 1", time);
    }
    // Sorted only after the check, so a reported index matches the order in the data. The stable
    // sort keeps events at the same time in the order they were written.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

// The map's transparent hash and comparison let a string_view be looked up without building a
// std::string.
int AnimatorController::ParameterIndex(std::string_view name) const {
    auto it = m_parameterIndex.find(name);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

int AnimatorController::StateIndex(std::string_view name) const {
    auto it = m_stateIndex.find(name);
    return it == m_stateIndex.end() ? -1 : it->second;
}

void Codec<AnimationClipSet>::Read(const Json& j, AnimationClipSet& v, ReadContext& c) {
    detail::ReadFields(TypeOf<AnimationClipSet>(), &v, j, c);
    // Needed only to find duplicate names; the positions in it are dropped on return.
    std::unordered_map<std::string, int> names;
    IndexNames(v.clips, "clips", "clip", names, c);
    for (std::size_t i = 0; i < v.clips.size(); ++i) {
        ReadContext::Scope inClips(c, "clips");
        ReadContext::Scope atClip(c, i);
        CheckClip(v.clips[i], c);
    }
}

// Each stage uses the results of the one before: fields, name indices, the full clip list, the
// curve and handler numbering, and last the transitions that start from any state.
void Codec<AnimatorController>::Read(const Json& j, AnimatorController& v, ReadContext& c) {
    detail::ReadFields(TypeOf<AnimatorController>(), &v, j, c);
    IndexNames(v.parameters, "parameters", "parameter", v.m_parameterIndex, c);
    IndexNames(v.states, "states", "state", v.m_stateIndex, c);
    // Kept past the duplicate check, so the shared clips below are tested against the controller's
    // own names and against those of earlier sets.
    AnimatorController::NameIndex clipNames;
    IndexNames(v.clips, "clips", "clip", clipNames, c);
    for (std::size_t i = 0; i < v.clips.size(); ++i) {
        ReadContext::Scope inClips(c, "clips");
        ReadContext::Scope atClip(c, i);
        CheckClip(v.clips[i], c);
    }
    // The shared clips follow the controller's own, checked already when their file was read.
    for (std::size_t s = 0; s < v.clipSets.size(); ++s) {
        ReadContext::Scope inSets(c, "clipSets");
        ReadContext::Scope atSet(c, s);
        if (!v.clipSets[s]) c.Fail("a clip set");
        for (const AnimationClip& clip : v.clipSets[s]->clips) {
            if (!clipNames.emplace(clip.name, static_cast<int>(v.clips.size())).second)
                c.Fail(fmt::format("a clip set without a clip named '{}' (the controller has one already)", clip.name),
                       v.clipSets[s].Path());
            // Appends a copy, so the `firstCurve` set below belongs to this controller and leaves
            // the shared set unchanged.
            v.clips.push_back(clip);
        }
    }

    // Numbers the curves of all clips in one sequence, which is why it waits for the shared clips:
    // clips with 3 and 2 curves start at 0 and 3, and the count is 5.
    v.curveCount = 0;
    for (AnimationClip& clip : v.clips) {
        clip.firstCurve = v.curveCount;
        v.curveCount += clip.curves.size();
    }
    v.behaviourCount = 0;
    for (std::size_t i = 0; i < v.states.size(); ++i) {
        ReadContext::Scope inStates(c, "states");
        ReadContext::Scope atState(c, i);
        LinkState(v, v.states[i], v.behaviourCount, j.at("states").at(i), c);
    }
    for (std::size_t i = 0; i < v.anyStateTransitions.size(); ++i) {
        ReadContext::Scope inTransitions(c, "anyStateTransitions");
        ReadContext::Scope atTransition(c, i);
        AnimatorStateTransition& transition = v.anyStateTransitions[i];
        // The general check lets a transition through that has an exit time but no conditions; the
        // stricter test below then rejects it.
        LinkTransition(v, transition, j.at("anyStateTransitions").at(i), c);
        // From any state, an exit time has no state whose time it reads, and a transition
        // without conditions would be taken again in every step.
        if (transition.hasExitTime || transition.conditions.empty())
            c.Fail("an any-state transition needs conditions and takes no exit time");
    }
}

}  // namespace kiko
