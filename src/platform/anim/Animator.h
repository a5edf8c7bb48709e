#pragma once
// Runs an AnimatorController on a game object: keeps the values of its parameters, its current
// state with the time spent there, the state handlers of its controller, and the objects its
// clips move. Headless, it draws nothing; its clips move transforms. Once a frame, in the
// animation phase (after Update and the routines, before LateUpdate), an animator that is
// enabled on an active object takes one step:
//
//   1. entry: when the state was entered by Play, or is the default state of a controller just
//      taken on, the handlers of the state left get OnStateExit and those of the current state
//      OnStateEnter;
//   2. the state advances by the frame's game time × `speed` × the state's speed (it stands still
//      at time scale 0), and the events whose points the step passed fire, in time order: every
//      component of the animator's object with the method gets the call;
//   3. the controller's any-state transitions (into another state), then the current state's
//      transitions, are tried in order; the first that holds is taken (its triggers are
//      consumed): OnStateExit of the state left, then the destination starts at time 0 and its
//      handlers get OnStateEnter. Otherwise, unless the state was entered in step 1,
//      the handlers get OnStateUpdate;
//   4. the clip of the current state, or the mix of its blend's clips (wrapped when it loops,
//      held at its end when not), moves its objects; when the clips differ from the last step's,
//      what only the last step's moved goes back to its rest placement first. After a transition
//      with a duration the objects instead move over that much game time (× `speed`) from where
//      they stood when it was taken to where the current state puts them (a cross-fade; another
//      transition meanwhile fades on from where they stand, Play ends it at once).
//
// So across a transition from A to B handlers see ... update A, exit A, enter B, update B ...
// One transition at most is taken per step. A step over an event or exit time takes it even when
// no frame lands on it; a step over several cycles of a looping state fires its events once per
// cycle. A callback that destroys the animator, plays another state or changes its controller
// ends the step; a state played there is entered in the next step.
//
// The runtime values are built from the controller the first time they are needed and again
// whenever `runtimeAnimatorController` names another controller: parameters take their defaults,
// handlers are made anew, the clips' objects are found by path below this object, and the
// default state starts at time 0. Disabling keeps them as they are (and stops the clips).
//
// In a template, each event of the controller must name a method callable by name (taking no
// argument) on some component of the animator's object, and each curve an object below it, or
// the template is a DataError.

#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/engine/Behaviour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kiko {

class AnimationSystem;
template <class T>
class SteppedList;

/// A snapshot of an animator's current state, as read.
struct AnimatorStateInfo {
    /// Time in the state divided by its length. It keeps growing past 1, looping or not: the
    /// integer part counts completed cycles.
    float normalizedTime = 0;
    /// The state's length in seconds (0 without a state).
    float length = 0;
    bool loop = false;

    /// True when the state is called `name` (compares hashes of the names, so reading a state
    /// copies no text).
    [[nodiscard]] bool IsName(std::string_view name) const {
        return m_named && std::hash<std::string_view>{}(name) == m_nameHash;
    }

private:
    friend class Animator;
    std::size_t m_nameHash = 0;
    bool m_named = false;
};

class Animator final : public Behaviour {
public:
    Asset<AnimatorController> runtimeAnimatorController;
    /// Whether the state's motion moves the object; kept for the game to read and switch.
    bool applyRootMotion = false;
    /// Multiplies the rate at which every state plays.
    float speed = 1;

    static void Describe(TypeInfo<Animator>& t);

    // Parameters by name. An unknown name or a parameter of another type logs one warning and
    // changes nothing; its read gives false or 0.
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    /// Jumps to the state called `stateName` at normalised time 0 (the state is read so at once;
    /// its handlers hear of it in the next step); an unknown name logs a warning and keeps the
    /// current state.
    void Play(std::string_view stateName);
    [[nodiscard]] bool HasState(std::string_view stateName) const;
    /// The current state of `layer`; controllers have the one layer 0 (another index logs a
    /// warning and reads as no state).
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    friend class SteppedList<Animator>;

    struct ParameterValue {
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
    };
    /// One property of one object that clips move: where it rests and where the step puts it.
    struct Channel {
        Ref<Transform> target;
        AnimatedProperty property = AnimatedProperty::Position;
        Vector3 rest{0, 0, 0};
        Vector3 value{0, 0, 0};

        /// Puts `value` into the object's property (nothing when the object is gone).
        void Write() const;
    };
    /// A clip of the current state and its weight in the mix.
    struct Motion {
        int clip = -1;
        float weight = 0;
        friend bool operator==(const Motion& a, const Motion& b) { return a.clip == b.clip; }
    };
    struct Runtime {
        Asset<AnimatorController> controller;  // the controller the values below belong to
        std::vector<ParameterValue> values;    // by parameter index
        std::vector<std::shared_ptr<StateMachineBehaviour>> handlers;  // by the controller's handler index
        std::vector<Channel> channels;         // one per object and property any clip moves
        std::vector<int> curveChannels;        // by the controller's curve index; -1 where not found
        std::array<Motion, 2> applied{};       // the clips the last step applied
        // The cross-fade: the channels it moves (by index, flagged in `fading`), where each
        // started, the seconds it lasts (0: none) and has run.
        std::vector<int> fadeChannels;  // capacity: one per channel
        std::vector<char> fading;  // by channel
        std::vector<Vector3> fadeFrom;  // by channel
        float fadeLength = 0;
        float fadeTime = 0;
        int state = -1;                        // index of the current state, -1 without one
        double time = 0;                       // seconds into the current state, scaled by speed
        int entered = -1;                      // the state whose handlers had OnStateEnter and not yet OnStateExit
        double leftTime = 0;                   // the entered state's time when Play left it
        bool entryDue = false;                 // the current state's handlers have yet to hear of it
    };
    enum class Callback { Enter, Update, Exit };

    /// The frame's step (see the file comment).
    void Evaluate(float deltaTime);
    /// Step 1 and the entry of step 3: exits `entered` (at `leftTime`) and enters the current
    /// state. False when a callback ended the step.
    bool Enter(double leftTime);
    /// Calls `callback` on the handlers of `state` at `time`; false when one ended the step.
    bool RunHandlers(Callback callback, int state, double time);
    /// Calls the event's method on every component that has it; false when one ended the step.
    bool SendEvent(const AnimatorState& state, const AnimationEvent& event);
    [[nodiscard]] bool ConditionsHold(const AnimatorStateTransition& transition) const;
    [[nodiscard]] AnimatorStateInfo Info(int state, double time) const;
    /// The clips `state` plays now with their weights (a blend reads its parameter).
    [[nodiscard]] std::array<Motion, 2> Motions(const AnimatorState& state) const;
    /// Step 4: poses the objects of the current state's clips, `deltaTime` on into a fade.
    void Pose(const AnimatorState& state, float deltaTime);
    /// Starts a cross-fade of `seconds` from the pose as it stands (0: ends one at once).
    void StartFade(float seconds);
    /// Adds the channel to the cross-fade, starting from where it stands.
    void JoinFade(int channel);

    /// The runtime values, rebuilt first when the controller field changed.
    Runtime& Bound() const;
    /// The value of parameter `name` when it has `type`; otherwise warns and gives nullptr.
    ParameterValue* Parameter(std::string_view name, AnimatorControllerParameterType type) const;

    mutable Runtime m_runtime;
    // Counts what ends a step when a callback does it: plays, transitions, new controllers.
    mutable std::uint32_t m_changes = 0;
    int m_slot = -1;  // index in the animation system's list while live
};

}  // namespace kiko
