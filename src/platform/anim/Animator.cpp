/*
 * Plays an animator controller on an object: each step runs the state callbacks, advances the
 * state's time, fires the events passed, takes at most one transition and writes the pose to the
 * transforms. Bound builds the runtime data on demand and rebuilds it when the controller changes;
 * the other methods share that runtime. Handlers and events may call back into the animator, so
 * m_changes counts changes of state and controller, and a step ends once a callback has caused one
 * or destroyed the animator. Steps come from the AnimationSystem, which the animator joins while
 * enabled.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kiko {
namespace {

// The method an event calls on `component`, if it has one it can call.
const MethodInfo* EventMethod(const Behaviour& component, std::string_view function) {
    const MethodInfo* method = component.Type().FindMethod(function);
    // Only a method without an argument qualifies, because SendEvent calls it with an empty
    // MethodArg.
    return method && method->arg == ArgKind::None ? method : nullptr;
}

// Whether a step from normalised time `before` to `after` passes `point` + n for some whole
// n ≥ 0: before ≤ point + n < after.
bool Passes(double before, double after, double point) {
    // The smallest n that puts the point at or past `before`; if that one is not below `after`, no
    // later one is. From 1.75 to 2 with point 0.9, n = ceil(0.85) = 1 and 1.9 < 2 passes. The
    // lower bound of 0 keeps a point of 2.5 from being passed at 0.5 or 1.5.
    const double n = std::max(0.0, std::ceil(before - point));
    return point + n < after;
}

// A change of a channel's value; angles the short way round (a rest read back as 355° mixes
// with a key of -10°).
Vector3 ShortWay(AnimatedProperty property, Vector3 offset) {
    // Takes off whole turns, which leaves each angle within -180 to 180. From a rest of 355 to a
    // key of -10 the offset is -365, which becomes -5.
    if (property == AnimatedProperty::Rotation) offset -= 360.0f * glm::round(offset / 360.0f);
    return offset;
}

// Names of what the animator's object offers, for the error line.
std::string ComponentNames(const GameObject& object) {
    std::string names;
    for (const auto& component : object.Components())
        names += (names.empty() ? "" : ", ") + component->Type().name;
    return names;
}

// In a template or scene: every event names a method the object has, every curve an object.
void CheckAnimator(const Animator& animator, ReadContext& c) {
    const AnimatorController* controller = animator.runtimeAnimatorController.Get();
    if (!controller) return;
    ReadContext::Scope atController(c, "runtimeAnimatorController");
    const GameObject& object = animator.gameObject();
    for (std::size_t s = 0; s < controller->states.size(); ++s) {
        for (const AnimationEvent& event : controller->states[s].events) {
            bool received = false;
            for (const auto& component : object.Components()) received = received || EventMethod(*component, event.function);
            if (received) continue;
            c.Fail(fmt::format("the event '{}' of state '{}' ({}) names no method callable by name without an "
                               "argument on '{}' (its components: {})",
                               event.function, controller->states[s].name, animator.runtimeAnimatorController.Path(),
                               object.Name(), ComponentNames(object)));
        }
    }
    // Bound looks the same paths up again when it binds, but there a missing object only costs a
    // warning and its curve.
    for (const AnimationClip& clip : controller->clips)
        for (const AnimationCurve& curve : clip.curves)
            if (!curve.path.empty() && !object.transform.Find(curve.path))
                c.Fail(fmt::format("the curve of clip '{}' ({}) moves '{}', which is not an object below '{}'", clip.name,
                                   animator.runtimeAnimatorController.Path(), curve.path, object.Name()));
}

}  // namespace

void Animator::Describe(TypeInfo<Animator>& t) {
    t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("speed", &Animator::speed);
    t.Validate(&CheckAnimator);
}

// ---- Runtime values and parameters -----------------------------------------------------------

Animator::Runtime& Animator::Bound() const {
    // A newly assigned controller takes effect at the next call that needs the runtime.
    // Parameters, state, handlers and fade then all start afresh.
    if (m_runtime.controller == runtimeAnimatorController) return m_runtime;
    // Stops a callback loop in progress, whose handler and state indices belong to the runtime
    // replaced here.
    ++m_changes;
    m_runtime = Runtime{};
    m_runtime.controller = runtimeAnimatorController;
    const AnimatorController* controller = runtimeAnimatorController.Get();
    if (!controller) return m_runtime;
    for (const AnimatorControllerParameter& p : controller->parameters)
        m_runtime.values.push_back(ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool});
    // One handler per listed behaviour type, in state order, because RunHandlers finds them at
    // firstBehaviour + i.
    m_runtime.handlers.reserve(controller->behaviourCount);
    for (const AnimatorState& state : controller->states)
        for (const StateMachineBehaviourType* type : state.behaviourTypes) m_runtime.handlers.push_back(type->factory());
    m_runtime.curveChannels.reserve(controller->curveCount);
    // Curves that move the same property of the same object share one channel, in which their
    // offsets can be mixed. If two clips both rotate "Blade", their curves get the same channel
    // index.
    std::map<std::pair<const Transform*, AnimatedProperty>, int> channelOf;
    for (const AnimationClip& clip : controller->clips) {
        for (const AnimationCurve& curve : clip.curves) {
            Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
            if (!target) {
                Log::Warning(fmt::format("The clip '{}' of {} moves '{}', which is not an object below {}.", clip.name,
                                         runtimeAnimatorController.Path(), curve.path, gameObject().Name()));
                // The placeholder keeps this list aligned with firstCurve + i, the index by which
                // StartFade and Pose look up a curve's channel.
                m_runtime.curveChannels.push_back(-1);
                continue;
            }
            const auto [it, added] =
                channelOf.emplace(std::pair(target, curve.property), static_cast<int>(m_runtime.channels.size()));
            if (added) {
                // The rest is what the transform holds at the moment of binding. Clip offsets are
                // measured from it, and a channel goes back to it when the clips played no longer
                // move it.
                const Vector3 rest = curve.property == AnimatedProperty::Position   ? target->LocalPosition()
                                     : curve.property == AnimatedProperty::Rotation ? target->LocalEulerAngles()
                                                                                    : target->LocalScale();
                m_runtime.channels.push_back(Channel{Ref<Transform>(target), curve.property, rest, rest});
            }
            m_runtime.curveChannels.push_back(it->second);
        }
    }
    const std::size_t channels = m_runtime.channels.size();
    // JoinFade adds a channel at most once per fade, so this capacity suffices and fades allocate
    // nothing while frames run.
    m_runtime.fadeChannels.reserve(channels);
    m_runtime.fading.assign(channels, 0);
    m_runtime.fadeFrom.assign(channels, Vector3(0, 0, 0));
    // The first state in the list is the entry state. Its Enter callbacks wait for the next
    // Evaluate, as entryDue marks.
    if (!controller->states.empty()) {
        m_runtime.state = 0;
        m_runtime.entryDue = true;
    }
    return m_runtime;
}

// Binds first, then finds the parameter by name. An unknown name, a wrong type or a missing
// controller gives a warning and null, on which the setters do nothing and the getters return
// false or 0.
Animator::ParameterValue* Animator::Parameter(std::string_view name, AnimatorControllerParameterType type) const {
    Runtime& runtime = Bound();
    const AnimatorController* controller = runtime.controller.Get();
    const int index = controller ? controller->ParameterIndex(name) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(index);
    const AnimatorControllerParameterType actual = controller->parameters[i].type;
    if (actual != type) {
        Log::Warning(fmt::format("Parameter '{}' has type {}, not {}.", name, EnumName(actual), EnumName(type)));
        return nullptr;
    }
    return &runtime.values[i];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Bool);
    return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Float)) p->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Float);
    return p ? p->floatValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Int)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger lives in the bool slot and stays set until a transition that tests it is taken or
    // ResetTrigger clears it.
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Trigger)) p->boolValue = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorControllerParameterType::Trigger);
    return p && p->boolValue;
}

// ---- States ----------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
    Runtime& runtime = Bound();
    const int index = runtime.controller ? runtime.controller->StateIndex(stateName) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("State '{}' does not exist.", stateName));
        return;
    }
    // The state the handlers know of is left at the time it had when first played away from.
    if (!runtime.entryDue) runtime.leftTime = runtime.time;
    // A fade of 0 seconds ends the one under way, so Play cuts to the new state without blending.
    StartFade(0);
    runtime.state = index;
    runtime.time = 0;
    // The state changes at once, but its callbacks wait for the next Evaluate. Playing B and then
    // C from A before that step runs Exit for A and Enter for C, and nothing for B. Playing the
    // current state again restarts it, with its own Exit and Enter.
    runtime.entryDue = true;
    ++m_changes;
}

bool Animator::HasState(std::string_view stateName) const {
    const Runtime& runtime = Bound();
    return runtime.controller && runtime.controller->StateIndex(stateName) >= 0;
}

// Needs a bound controller and a valid state index. The normalised time keeps counting past 1: 3 s
// into a 2 s state gives 1.5, whether it loops or not.
AnimatorStateInfo Animator::Info(int state, double time) const {
    AnimatorStateInfo info;
    const AnimatorState& s = m_runtime.controller->states[static_cast<std::size_t>(state)];
    info.normalizedTime = static_cast<float>(time / s.length);
    info.length = s.length;
    info.loop = s.loop;
    info.m_nameHash = s.nameHash;
    info.m_named = true;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) {
        Log::Warning(fmt::format("Layer {} does not exist.", layer));
        return {};
    }
    const Runtime& runtime = Bound();
    // After Play this already describes the new state, even though its Enter callbacks are still
    // due.
    return runtime.state < 0 ? AnimatorStateInfo{} : Info(runtime.state, runtime.time);
}

// ---- The step --------------------------------------------------------------------------------

bool Animator::RunHandlers(Callback callback, int state, double time) {
    // Returns false when the step has to stop because a handler destroyed this animator or changed
    // its state or controller; the handlers after it are then not called.
    const AnimatorState& s = m_runtime.controller->states[static_cast<std::size_t>(state)];
    if (s.behaviourTypes.empty()) return true;
    static constexpr std::string_view kNames[] = {"OnStateEnter", "OnStateUpdate", "OnStateExit"};
    // The callback's value is the index, so the names must keep the order of the Callback
    // enumerators.
    const std::string_view name = kNames[static_cast<int>(callback)];
    const AnimatorStateInfo info = Info(state, time);
    const Ref<Animator> self(this);
    const std::uint32_t change = m_changes;
    for (std::size_t i = 0; i < s.behaviourTypes.size(); ++i) {
        // Held here, so that the handler outlives its call even when the call destroys us.
        const std::shared_ptr<StateMachineBehaviour> handler = m_runtime.handlers[s.firstBehaviour + i];
        Guard(
            [&] {
                switch (callback) {
                    case Callback::Enter: handler->OnStateEnter(*this, info, 0); break;
                    case Callback::Update: handler->OnStateUpdate(*this, info, 0); break;
                    case Callback::Exit: handler->OnStateExit(*this, info, 0); break;
                }
            },
            {s.behaviourTypes[i]->name, name});
        // `self` has to be tested first: m_changes is a member and must not be read once the
        // animator is gone.
        if (!self || m_changes != change) return false;
    }
    return true;
}

bool Animator::Enter(double leftTime) {
    Runtime& r = m_runtime;
    // Cleared before the callbacks, so that a Play made inside one sets it again and stays due for
    // the next step.
    r.entryDue = false;
    // `entered` is the state whose handlers were last told to enter, or -1. It is emptied before
    // Exit runs, so if an Exit handler plays another state, the state left does not get a second
    // Exit in the next step.
    const int left = std::exchange(r.entered, -1);
    if (left >= 0 && !RunHandlers(Callback::Exit, left, leftTime)) return false;
    // Set before the Enter callbacks: if one of them plays another state, this one still gets its
    // Exit.
    r.entered = r.state;
    return RunHandlers(Callback::Enter, r.state, r.time);
}

bool Animator::SendEvent(const AnimatorState& state, const AnimationEvent& event) {
    const Ref<Animator> self(this);
    const std::uint32_t change = m_changes;
    bool received = false;
    // By index: a call may add or remove components of the object.
    for (std::size_t i = 0; i < gameObject().Components().size(); ++i) {
        Behaviour& component = *gameObject().Components()[i];
        const MethodInfo* method = EventMethod(component, event.function);
        if (!method) continue;
        received = true;
        Guard([&] { method->call(component, MethodArg{}); }, {component.Type().name, event.function});
        // The remaining components miss the event then, because the state it belongs to has been
        // left or restarted.
        if (!self || m_changes != change) return false;
    }
    if (!received)
        Log::Warning(fmt::format("The event '{}' of state '{}' has no receiver on {}.", event.function, state.name,
                                 gameObject().Name()));
    return true;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    const AnimatorController& controller = *m_runtime.controller;
    // All conditions must hold. An empty list holds, so such a transition depends on its exit time
    // alone, or is taken at once without one.
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameterIndex);
        const ParameterValue& value = m_runtime.values[index];
        const bool isInt = controller.parameters[index].type == AnimatorControllerParameterType::Int;
        // Ints are converted because the threshold comparisons below are made on floats. Bools and
        // triggers use the If modes, which read boolValue instead.
        const float number = isInt ? static_cast<float>(value.intValue) : value.floatValue;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If: holds = value.boolValue; break;
            case AnimatorConditionMode::IfNot: holds = !value.boolValue; break;
            case AnimatorConditionMode::Greater: holds = number > condition.threshold; break;
            case AnimatorConditionMode::Less: holds = number < condition.threshold; break;
            case AnimatorConditionMode::Equals: holds = number == condition.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = number != condition.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Evaluate(float deltaTime) {
    Runtime& r = Bound();
    if (r.state < 0) return;
    // Every callback below that plays a state or takes on another controller ends the step, so
    // the controller stays the one the step began with.
    const AnimatorController* controller = r.controller.Get();
    // Remembered because Enter clears the flag, and step 3 skips the Update callbacks for a state
    // entered in this step.
    const bool entered = r.entryDue;
    // 1. Deliver the Exit and Enter callbacks due since Play or binding.
    if (entered && !Enter(r.leftTime)) return;

    // 2. Advance and fire the events passed.
    const AnimatorState& state = controller->states[static_cast<std::size_t>(r.state)];
    // The time is never wrapped, so the whole part counts cycles: 5 s in a 2 s state is 2.5,
    // halfway through the third.
    const double before = r.time / state.length;
    // A blend plays at the pace of its mix of clip lengths.
    double pace = 1;
    if (!state.blend.motions.empty()) {
        double mixed = 0;
        for (const Motion& motion : Motions(state))
            if (motion.clip >= 0)
                mixed += motion.weight * controller->clips[static_cast<std::size_t>(motion.clip)].length;
        // With a 2 s state and a 1 s clip at full weight, pace is 2 and one pass takes 1 s. An
        // even mix of a 1 s and a 3 s clip gives mixed = 2 and pace 1.
        if (mixed > 0) pace = state.length / mixed;
    }
    r.time += static_cast<double>(deltaTime) * speed * state.speed * pace;
    const double after = r.time / state.length;
    // A step that does not move time forward, for instance at speed 0, fires nothing.
    if (!state.events.empty() && after > before) {
        // A long step can cross several cycles. From 0.9 to 2.1 in a looping state, an event at
        // 0.95 fires twice, at 0.95 and 1.95, while one at 0.5 fires only at 1.5. Without looping
        // only cycle 0 has events.
        const double lastCycle = state.loop ? std::floor(after) : 0;
        for (double cycle = std::floor(before); cycle <= lastCycle; ++cycle) {
            for (const AnimationEvent& event : state.events) {
                const double point = cycle + event.time;
                // `before` counts and `after` does not, so two successive steps never fire the
                // same point, and an event at 0 fires in the first step that advances the state.
                if (point < before || point >= after) continue;
                if (!SendEvent(state, event)) return;
            }
        }
    }

    // 3. The first transition that holds (from any state first), or the update.
    const AnimatorStateTransition* taken = nullptr;
    // Skipping the current state as destination keeps it from being restarted each frame for as
    // long as the conditions hold.
    for (const AnimatorStateTransition& transition : controller->anyStateTransitions) {
        if (transition.destination != r.state && ConditionsHold(transition)) {
            taken = &transition;
            break;
        }
    }
    for (std::size_t i = 0; !taken && i < state.transitions.size(); ++i) {
        const AnimatorStateTransition& transition = state.transitions[i];
        // Conditions are looked at only in the step that passes the exit time. With an exit time
        // of 0.75, conditions that fail at that moment get their next chance at 1.75, also in a
        // state that does not loop.
        if (transition.hasExitTime && !Passes(before, after, transition.exitTime)) continue;
        if (ConditionsHold(transition)) taken = &transition;
    }
    if (taken) {
        // Only the triggers of the transition taken are used up; one tested by a transition that
        // was not taken stays set. This comes before Enter, so a trigger set by its callbacks
        // survives.
        for (const AnimatorCondition& condition : taken->conditions)
            if (controller->parameters[static_cast<std::size_t>(condition.parameterIndex)].type ==
                AnimatorControllerParameterType::Trigger)
                r.values[static_cast<std::size_t>(condition.parameterIndex)].boolValue = false;
        // The Exit callbacks need the old state's time, which is reset before they run.
        const double leftTime = r.time;
        r.state = taken->destination;
        r.time = 0;
        // Collects the channels of the last pose from r.applied; those that only the new state
        // moves join in Pose.
        StartFade(taken->duration);
        // Counted before Enter, whose callbacks compare against a fresh copy, so this change does
        // not stop them.
        ++m_changes;
        if (!Enter(leftTime)) return;
    } else if (!entered && !RunHandlers(Callback::Update, r.state, r.time)) {
        return;
    }

    // 4. The clips move their objects.
    Pose(controller->states[static_cast<std::size_t>(r.state)], deltaTime * speed);
}

std::array<Animator::Motion, 2> Animator::Motions(const AnimatorState& state) const {
    // A state without a blend plays its single clip at full weight.
    if (state.blend.motions.empty()) return {Motion{state.clipIndex, 1}, Motion{}};
    const std::vector<BlendMotion>& motions = state.blend.motions;
    const float value = m_runtime.values[static_cast<std::size_t>(state.blend.parameterIndex)].floatValue;
    // The first motion whose threshold lies above the value; the mix is it and the one before.
    const auto next = std::upper_bound(motions.begin(), motions.end(), value,
                                       [](float v, const BlendMotion& m) { return v < m.threshold; });
    // Below the first threshold, or from the last one on, the outermost motion plays alone.
    if (next == motions.begin()) return {Motion{motions.front().clipIndex, 1}, Motion{}};
    if (next == motions.end()) return {Motion{motions.back().clipIndex, 1}, Motion{}};
    const BlendMotion& from = *(next - 1);
    // from.threshold <= value < next->threshold, so the divisor is above 0. Thresholds 0 and 4
    // with a value of 1 give t = 0.25, hence weights 0.75 and 0.25.
    const float t = (value - from.threshold) / (next->threshold - from.threshold);
    return {Motion{from.clipIndex, 1 - t}, Motion{next->clipIndex, t}};
}

void Animator::StartFade(float seconds) {
    Runtime& r = m_runtime;
    if (seconds <= 0) {
        // What the fade moved goes back to rest; the clips played next put their own in place.
        for (const int channel : r.fadeChannels) {
            Channel& c = r.channels[static_cast<std::size_t>(channel)];
            c.value = c.rest;
            c.Write();
            // The flag must go together with the list entry, or JoinFade would turn the channel
            // away from the next fade.
            r.fading[static_cast<std::size_t>(channel)] = 0;
        }
        r.fadeChannels.clear();
        r.fadeLength = 0;
        return;
    }
    // A fade under way restarts from where its channels stand now.
    for (const int channel : r.fadeChannels)
        r.fadeFrom[static_cast<std::size_t>(channel)] = r.channels[static_cast<std::size_t>(channel)].value;
    const AnimatorController& controller = *r.controller;
    // These are the motions of the last pose. Channels already fading are skipped by JoinFade,
    // having just had their starting values renewed.
    for (const Motion& motion : r.applied) {
        if (motion.clip < 0) continue;
        const AnimationClip& clip = controller.clips[static_cast<std::size_t>(motion.clip)];
        for (std::size_t i = 0; i < clip.curves.size(); ++i)
            if (const int channel = r.curveChannels[clip.firstCurve + i]; channel >= 0) JoinFade(channel);
    }
    r.fadeLength = seconds;
    r.fadeTime = 0;
}

void Animator::JoinFade(int channel) {
    Runtime& r = m_runtime;
    const auto i = static_cast<std::size_t>(channel);
    // Pose calls this every frame of a fade. The flag keeps the channel in the list once and its
    // starting value unchanged.
    if (r.fading[i]) return;
    r.fading[i] = 1;
    r.fadeFrom[i] = r.channels[i].value;
    r.fadeChannels.push_back(channel);
}

void Animator::Pose(const AnimatorState& state, float deltaTime) {
    Runtime& r = m_runtime;
    const AnimatorController& controller = *r.controller;
    // Calls f(curve, channel index) for each curve of `clip` whose object was found.
    const auto each = [&](int clip, auto&& f) {
        if (clip < 0) return;
        const AnimationClip& c = controller.clips[static_cast<std::size_t>(clip)];
        for (std::size_t i = 0; i < c.curves.size(); ++i)
            if (const int channel = r.curveChannels[c.firstCurve + i]; channel >= 0) f(c.curves[i], channel);
    };
    const auto at = [&](int channel) -> Channel& { return r.channels[static_cast<std::size_t>(channel)]; };
    const std::array<Motion, 2> motions = Motions(state);
    const bool fade = r.fadeLength > 0;
    if (fade) {
        // The fade carries what the clips left and what these clips move.
        for (const Motion& motion : motions) each(motion.clip, [&](const AnimationCurve&, int c) { JoinFade(c); });
        // A channel that the new clips do not move therefore fades to its rest.
        for (const int c : r.fadeChannels) at(c).value = at(c).rest;
    } else if (motions != r.applied) {
        // What the last clips moved goes back to rest; what these clips move is rewritten below.
        for (const Motion& old : r.applied)
            each(old.clip, [&](const AnimationCurve&, int c) {
                at(c).value = at(c).rest;
                // Written here because a channel that the new clips do not move is not written
                // again below.
                at(c).Write();
            });
    }
    // Set only after the comparison above, which needs the previous motions. StartFade reads it to
    // learn what to fade out.
    r.applied = motions;
    // Each channel: its rest plus the weighted offsets of the clips from it (one clip: its value).
    const double normalized = r.time / state.length;
    // A looping state wraps, so 2.25 becomes 0.25; any other holds its end, so 1.4 becomes 1.
    const double phase = state.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0);
    // This needs a pass of its own: both motions may share a channel, and resetting it during the
    // second one's turn would drop the first one's offset.
    for (const Motion& motion : motions)
        each(motion.clip, [&](const AnimationCurve&, int c) { at(c).value = at(c).rest; });
    for (const Motion& motion : motions) {
        if (motion.clip < 0) continue;
        // Both clips are read at the same fraction of their own lengths. A phase of 0.5 samples a
        // 1 s clip at 0.5 s and a 3 s clip at 1.5 s.
        const auto time = static_cast<float>(phase * controller.clips[static_cast<std::size_t>(motion.clip)].length);
        each(motion.clip, [&](const AnimationCurve& curve, int c) {
            Channel& channel = at(c);
            // With a rest of 10, a position of 20 at weight 0.75 and one of 30 at 0.25 give 10 +
            // 7.5 + 5 = 22.5. A motion without a curve for the channel adds nothing, which pulls
            // the mix towards the rest.
            channel.value += ShortWay(channel.property, curve.Evaluate(time) - channel.rest) * motion.weight;
        });
    }
    if (!fade) {
        for (const Motion& motion : motions) each(motion.clip, [&](const AnimationCurve&, int c) { at(c).Write(); });
        return;
    }
    // From where the fade began towards the pose just computed.
    r.fadeTime += deltaTime;
    // The fade follows the animator's speed but not the state's, as Evaluate passes deltaTime *
    // speed. After 0.1 s of a 0.4 s fade w is 0.25.
    const float w = std::min(1.0f, r.fadeTime / r.fadeLength);
    for (const int c : r.fadeChannels) {
        Channel& channel = at(c);
        const Vector3 from = r.fadeFrom[static_cast<std::size_t>(c)];
        // The start stays fixed while the target is computed anew each frame, so the new state
        // keeps playing during the fade. Halfway from 350° to 10° the angle is 360°, not 180°.
        channel.value = from + ShortWay(channel.property, channel.value - from) * w;
        channel.Write();
    }
    // At w = 1 the channels stand on their targets, so the fade can be dropped without a jump and
    // the next pose writes directly.
    if (w < 1) return;
    for (const int c : r.fadeChannels) r.fading[static_cast<std::size_t>(c)] = 0;
    r.fadeChannels.clear();
    r.fadeLength = 0;
}

void Animator::Channel::Write() const {
    Transform* object = target.Get();
    // The target may have been destroyed since binding; its channel is then still computed but
    // moves nothing.
    if (!object) return;
    switch (property) {
        case AnimatedProperty::Position: object->SetLocalPosition(value); break;
        case AnimatedProperty::Rotation: object->SetLocalEulerAngles(value); break;
        case AnimatedProperty::Scale: object->SetLocalScale(value); break;
    }
}

void Animator::OnEnable() { Engine::Current().Service<AnimationSystem>().m_animators.Join(*this); }

// The runtime is kept, so an animator enabled again continues in the same state at the same time.
// Leave uses the slot that Join assigned, so the two calls must alternate.
void Animator::OnDisable() { Engine::Current().Service<AnimationSystem>().m_animators.Leave(*this); }

KIKO_COMPONENT(Animator);

}  // namespace kiko
