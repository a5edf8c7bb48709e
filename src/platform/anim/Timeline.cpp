/*
 * Plays timed tracks against the game clock, and reads, writes and checks them as data. Play
 * rewinds, joins the AnimationSystem and runs the tracks at time 0; each Evaluate runs those that
 * have come due, and at the end Finish invokes `onEnd`, which Stop does not. `m_next` is the
 * position in the sorted `m_order`. Tracks can call back into the timeline or destroy it, so
 * `m_run` changes at every start, stop and finish, and RunTracks compares it after each track.
 */
#include "platform/anim/Timeline.h"

#include "platform/anim/AnimationSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiko {
namespace {

constexpr const char* kTrackShape =
    R"({"time": seconds, and one of "activate": path, "deactivate": path, "signal": [calls], )"
    R"("animator": path with "trigger": name})";

}  // namespace

// ---- Tracks in data -------------------------------------------------------------------------

void Codec<TimelineTrack>::Read(const Json& j, TimelineTrack& v, ReadContext& c) {
    if (!j.is_object() || !j.contains("time")) c.Fail(kTrackShape, j);
    // Counts the keys that choose what the track does. "trigger" is not counted, as it only
    // completes "animator".
    int kinds = 0;
    for (const auto& [key, value] : j.items()) {
        ReadContext::Scope scope(c, key);
        if (key == "time") {
            Codec<float>::Read(value, v.time, c);
        } else if (key == "activate" || key == "deactivate") {
            v.kind = key == "activate" ? TimelineTrack::Kind::Activate : TimelineTrack::Kind::Deactivate;
            Codec<Ref<GameObject>>::Read(value, v.object, c);
            ++kinds;
        } else if (key == "signal") {
            v.kind = TimelineTrack::Kind::Signal;
            Codec<CallList>::Read(value, v.signal, c);
            ++kinds;
        } else if (key == "animator") {
            v.kind = TimelineTrack::Kind::Trigger;
            Codec<Ref<Animator>>::Read(value, v.animator, c);
            ++kinds;
        } else if (key == "trigger") {
            Codec<std::string>::Read(value, v.trigger, c);
        } else {
            c.Fail(fmt::format("unknown key '{}' of a track (expected {})", key, kTrackShape));
        }
    }
    const bool triggerNamed = j.contains("trigger");
    // Exactly one action is allowed, and "animator" and "trigger" must come together: "activate"
    // with "trigger" has one kind but still fails, as does "animator" alone.
    if (kinds != 1 || (v.kind == TimelineTrack::Kind::Trigger) != triggerNamed) c.Fail(kTrackShape, j);
}

// Writes only the keys that belong to the kind, since Read refuses a mixture. A reference to
// nothing is written as an empty path.
Json Codec<TimelineTrack>::Write(const TimelineTrack& v) {
    Json out{{"time", v.time}};
    switch (v.kind) {
        case TimelineTrack::Kind::Activate: out["activate"] = v.object ? v.object->Path() : ""; break;
        case TimelineTrack::Kind::Deactivate: out["deactivate"] = v.object ? v.object->Path() : ""; break;
        case TimelineTrack::Kind::Signal: out["signal"] = Codec<CallList>::Write(v.signal); break;
        case TimelineTrack::Kind::Trigger:
            out["animator"] = v.animator ? v.animator->gameObject().Path() : "";
            out["trigger"] = v.trigger;
            break;
    }
    return out;
}

// Plain values are assigned, while whatever may refer to objects goes through CopyField with the
// clone map.
void Codec<TimelineTrack>::Copy(TimelineTrack& dst, const TimelineTrack& src, const CloneMap& map) {
    dst.kind = src.kind;
    dst.time = src.time;
    dst.trigger = src.trigger;
    CopyField(dst.object, src.object, map);
    CopyField(dst.animator, src.animator, map);
    CopyField(dst.signal, src.signal, map);
}

// ---- The component -------------------------------------------------------------------------

namespace {

// Every track acts within the timeline: a time outside 0..length would never (or always) act.
void CheckTimeline(const Timeline& timeline, ReadContext& c) {
    // Checked before the tracks, whose allowed range depends on it.
    if (timeline.length < 0) {
        ReadContext::Scope scope(c, "length");
        c.Fail("a length of 0 seconds or more", timeline.length);
    }
    for (std::size_t i = 0; i < timeline.tracks.size(); ++i) {
        const float time = timeline.tracks[i].time;
        // Both ends count: in a timeline of 2 seconds a track at 2 is valid and runs just before
        // the end.
        if (time >= 0 && time <= timeline.length) continue;
        ReadContext::Scope inTracks(c, "tracks");
        ReadContext::Scope atIndex(c, i);
        ReadContext::Scope atTime(c, "time");
        c.Fail(fmt::format("a time within the timeline's length (0 to {} s)", timeline.length), time);
    }
}

}  // namespace

void Timeline::Describe(TypeInfo<Timeline>& t) {
    t.Field("length", &Timeline::length);
    t.Field("playOnAwake", &Timeline::playOnAwake);
    t.Field("tracks", &Timeline::tracks);
    t.Field("onEnd", &Timeline::onEnd);
    t.Method("Play", &Timeline::Play);
    t.Method("Stop", &Timeline::Stop);
    t.Method("Skip", &Timeline::Skip);
    t.Validate(&CheckTimeline);
}

double Timeline::time() const {
    switch (m_state) {
        case TimelineState::Idle: return 0;
        // The clock may have passed the end before Evaluate runs, so the result is capped: started
        // at 10 with length 2, it gives 2 at clock time 13.
        case TimelineState::Playing: return std::min<double>(Engine::Current().GetClock().time - m_startTime, length);
        case TimelineState::Finished: return length;
    }
    return 0;
}

void Timeline::OnEnable() {
    if (playOnAwake) Play();
}

void Timeline::OnDisable() { Stop(); }

void Timeline::Play() {
    // A playing timeline is not restarted, but a finished one plays again from the beginning.
    if (m_state == TimelineState::Playing) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("The timeline on " + gameObject().Path() + " is not active and does not play.");
        return;
    }
    Rewind();
    m_state = TimelineState::Playing;
    m_startTime = Engine::Current().GetClock().time;
    ++m_run;
    // Joined, and with its state set, before any track runs, so that a track calling Stop finds a
    // playing timeline to take out.
    Engine::Current().Service<AnimationSystem>().m_timelines.Join(*this);
    // Tracks at time 0 act within this call. When RunTracks returns false the timeline may be
    // gone, so `length` is read only after it returns true.
    if (RunTracks(0, false) && length <= 0) Finish();
}

void Timeline::Stop() {
    if (m_state != TimelineState::Playing) return;  // a finished timeline stays finished
    Leave();
    m_state = TimelineState::Idle;
    // Tells a RunTracks call still in progress, from whose track this Stop may come, to end.
    ++m_run;
}

// Jumps to the end: remaining activations and deactivations are applied, signals and triggers are
// left out, and `onEnd` is still invoked. It also works on a timeline that was never started.
void Timeline::Skip() {
    if (m_state == TimelineState::Finished) return;
    if (m_state == TimelineState::Idle) Rewind();  // not started: every track is still ahead
    if (RunTracks(length, true)) Finish();
}

void Timeline::Rewind() {
    if (m_order.size() != tracks.size()) {
        m_order.resize(tracks.size());
        for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
        // Sorts indices, so `tracks` keeps the order of the data. Times 2, 0.5, 2 give 1, 0, 2:
        // tracks of equal time run as written.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](std::size_t a, std::size_t b) { return tracks[a].time < tracks[b].time; });
    }
    m_next = 0;
}

void Timeline::Evaluate() {
    const double elapsed = Engine::Current().GetClock().time - m_startTime;
    // The tolerance keeps rounding in the clock from delaying a track, or the end, by a frame.
    if (elapsed + kTimeEpsilon < length) {
        RunTracks(elapsed + kTimeEpsilon, false);
        return;
    }
    if (RunTracks(length, false)) Finish();
}

// Runs the tracks due up to `until`, in time order. Returns false when one of them destroyed,
// stopped, restarted or finished the timeline; the caller must then touch no member.
bool Timeline::RunTracks(double until, bool skipping) {
    const Ref<Timeline> self(this);
    const std::uint64_t run = m_run;
    while (m_next < m_order.size() && tracks[m_order[m_next]].time <= until) {
        // The position moves on before the track acts, so a signal that calls Skip continues with
        // the next track instead of repeating itself.
        const TimelineTrack& track = tracks[m_order[m_next++]];
        switch (track.kind) {
            case TimelineTrack::Kind::Activate:
            case TimelineTrack::Kind::Deactivate:
                // A track whose object no longer exists is passed over without effect.
                if (GameObject* object = track.object.Get())
                    object->SetActive(track.kind == TimelineTrack::Kind::Activate);
                break;
            case TimelineTrack::Kind::Signal:
                if (!skipping) track.signal.Invoke();
                break;
            case TimelineTrack::Kind::Trigger:
                if (!skipping)
                    if (Animator* animator = track.animator.Get()) animator->SetTrigger(track.trigger);
                break;
        }
        // `self` is tested first, because `m_run` cannot be read once the timeline is destroyed.
        if (!self || m_run != run) return false;
    }
    return true;
}

void Timeline::Finish() {
    // Skip can finish an idle timeline, which has not joined the system.
    if (m_state == TimelineState::Playing) Leave();
    m_state = TimelineState::Finished;
    ++m_run;
    // Comes last, because a call may play the timeline again or destroy it.
    onEnd.Invoke();
}

void Timeline::Leave() {
    if (m_slot >= 0) Engine::Current().Service<AnimationSystem>().m_timelines.Leave(*this);
}

KIKO_COMPONENT(Timeline);

}  // namespace kiko
