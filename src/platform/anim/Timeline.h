#pragma once
// A cutscene: a timeline of `length` seconds of game time with tracks that each act once at
// their time, and an end signal. In a template:
//
//   { "type": "Timeline", "length": 4, "playOnAwake": true,
//     "tracks": [ { "time": 0,   "activate": "CutsceneCamera" },
//                 { "time": 1.5, "animator": "Heroine", "trigger": "Joy" },
//                 { "time": 2,   "signal": [ { "target": "Door", "component": "Door", "method": "Open" } ] },
//                 { "time": 0,   "animator": "Heroine", "state": "Wave" },
//                 { "time": 0,   "camera": "CutsceneCamera", "lookAt": "Heroine",
//                   "keys": [ { "at": 0, "position": [0, 4, -9] },
//                             { "at": 2, "position": [3, 2, -5], "orbit": true },
//                             { "at": 3.5, "position": [1, 1.7, -3] } ] },
//                 { "time": 4,   "deactivate": "CutsceneCamera" } ],
//     "onEnd": [ { "target": "End", "component": "TimelineCompleted", "method": "DoStuff" } ] }
//
// A track's time lies within 0..length and a signal names a method callable by name on its
// target, or the file is a DataError.
//
// A camera track moves an object (a cutscene's virtual camera) over a stretch of the timeline:
// from its `time` on, it passes its keys' positions (in its parent's frame) `at` seconds after
// that time, easing in and out of each, and stays at the last. From one key to the next it
// travels in a straight line (a dolly) or, with `"orbit": true` on the later key, round the
// `lookAt` target (angle, distance and height from it change evenly, the short way round).
// With `lookAt` it aims at that object all along. Its keys start at 0, rise, and end within
// the timeline. An animator track with a `state` plays that state by name (a state the
// animator lacks logs a warning and changes nothing).
//
// Playing: with `playOnAwake` a timeline starts whenever it is enabled on an active object, or
// on Play. The tracks at time 0 act at once; the others act in the animation phase (after the
// animators; a timeline started during the phase first steps in the next frame) of the first
// frame whose game time has reached theirs (the same frame a WaitForSeconds of that length
// started alongside would resume), in time order and, at equal times, in data order. At the
// length the remaining tracks act, the timeline is Finished and the end signal fires. Game time
// drives it, so it stands still at time scale 0. Disabling or deactivating it stops it (a
// finished one stays finished); the next start plays from the beginning.
//
// Skip jumps to the end: the activation tracks not yet passed take effect in order (so every
// object ends as the full play leaves it), signals and triggers in between are passed over, and
// the end signal fires once. Skipping a finished timeline does nothing.
//
// Track calls may destroy or deactivate the timeline: it then stops at once.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kiko {

template <class T>
class SteppedList;

enum class TimelineState { Idle, Playing, Finished };

constexpr auto EnumNames(TimelineState) {
    using T = TimelineState;
    return std::to_array<EnumEntry<T>>({{T::Idle, "Idle"}, {T::Playing, "Playing"}, {T::Finished, "Finished"}});
}

/// Where a camera track's object stands `at` seconds after the track's time.
struct CameraKey {
    float at = 0;
    Vector3 position{0, 0, 0};
    /// Reached from the previous key round the track's `lookAt` target instead of straight.
    bool orbit = false;

    static void Describe(TypeInfo<CameraKey>& t) {
        t.Field("at", &CameraKey::at);
        t.Field("position", &CameraKey::position);
        t.Field("orbit", &CameraKey::orbit);
    }
};

/// One action of a timeline at `time` seconds from its start.
struct TimelineTrack {
    enum class Kind { Activate, Deactivate, Signal, Trigger, State, Camera };

    Kind kind = Kind::Signal;
    float time = 0;
    /// Activate, Deactivate: the object switched.
    Ref<GameObject> object;
    /// Trigger: the animator and its trigger parameter, set as game code sets it; the animator's
    /// next step takes the transition that tests it.
    Ref<Animator> animator;
    std::string trigger;
    /// State: the animator (above) and the state it plays.
    std::string state;
    /// Camera: what moves, what it aims at (may be empty) and its keys.
    Ref<Transform> camera;
    Ref<Transform> lookAt;
    std::vector<CameraKey> keys;

    /// Camera: seconds from the track's time to its last key.
    [[nodiscard]] float span() const { return keys.empty() ? 0 : keys.back().at; }
    /// Camera: puts the object where the keys have it `elapsed` seconds after the track's time.
    void Pose(float elapsed) const;
    /// Signal: the calls made.
    CallList signal;
};

template <>
struct Codec<TimelineTrack> {
    static void Read(const Json& j, TimelineTrack& v, ReadContext& c);
    static Json Write(const TimelineTrack& v);
    static void Copy(TimelineTrack& dst, const TimelineTrack& src, const CloneMap& map);
};

class Timeline final : public Behaviour {
public:
    /// Seconds of game time from start to end.
    float length = 1;
    /// Starts whenever the timeline is enabled on an active object.
    bool playOnAwake = true;
    std::vector<TimelineTrack> tracks;
    /// The end signal: called once each time the timeline reaches its end, played or skipped.
    CallList onEnd;

    static void Describe(TypeInfo<Timeline>& t);

    /// Starts from the beginning; a playing timeline plays on. Refused (warning) while the
    /// timeline is not enabled on an active object.
    void Play();
    /// Stops a playing timeline without acting further; it is Idle again.
    void Stop();
    /// Jumps to the end (see the file comment).
    void Skip();

    [[nodiscard]] TimelineState state() const { return m_state; }
    /// Seconds since the start (the length once finished; 0 when idle).
    [[nodiscard]] double time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    friend class SteppedList<Timeline>;

    /// Puts the next track back at the first, ordering the tracks by time the first time.
    void Rewind();
    /// The animation phase's step.
    void Evaluate();
    /// Runs the tracks not yet run whose time is at most `until`; with `skipping` only the
    /// activation tracks act. False when a track stopped or destroyed the timeline.
    bool RunTracks(double until, bool skipping);
    void Finish();
    void Leave();

    TimelineState m_state = TimelineState::Idle;
    double m_startTime = 0;           // game time of the start
    /// Poses the camera tracks whose stretch has begun by `until` and is not over yet.
    void PoseCameras(double until);

    std::vector<std::size_t> m_order;  // track indices by time, built at the first start
    std::vector<std::size_t> m_moving;  // camera tracks begun and not yet at their last key
    std::size_t m_next = 0;           // position in m_order of the next track to run
    std::uint64_t m_run = 0;          // counts starts and stops, so a track call that restarts or
                                      // stops the timeline ends the loop that made it
    int m_slot = -1;                  // index in the animation system's list while playing
};

}  // namespace kiko
