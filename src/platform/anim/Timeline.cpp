/*
 * Reads timed tracks from JSON, checks them and plays them. Play, Evaluate and Skip all drive one
 * cursor, m_next, through the time-sorted m_order by way of RunTracks, then pose the camera tracks
 * that have begun, and call Finish at the end. A track's calls can stop, restart or destroy the
 * timeline in the middle of this, so when RunTracks returns false its caller must return without
 * touching a member.
 */
#include "platform/anim/Timeline.h"

#include "platform/anim/AnimationSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kiko {
namespace {

constexpr const char* kTrackShape =
    R"({"time": seconds, and one of "activate": path, "deactivate": path, "signal": [calls], )"
    R"("animator": path with "trigger" or "state": name, "camera": path with "keys" and an optional "lookAt"})";

}  // namespace

// ---- Tracks in data -------------------------------------------------------------------------

void Codec<TimelineTrack>::Read(const Json& j, TimelineTrack& v, ReadContext& c) {
    if (!j.is_object() || !j.contains("time")) c.Fail(kTrackShape, j);
    // Counts the keys that choose what the track does; "trigger", "state", "keys" and "lookAt"
    // only add to one of those. "animator" with "trigger" counts 1, while "activate" with "signal"
    // counts 2 and is refused after the loop.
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
            // Provisional: trigger or state is settled after the loop, so the order of the keys in
            // the object does not matter.
            v.kind = TimelineTrack::Kind::Trigger;
            Codec<Ref<Animator>>::Read(value, v.animator, c);
            ++kinds;
        } else if (key == "trigger") {
            Codec<std::string>::Read(value, v.trigger, c);
        } else if (key == "state") {
            Codec<std::string>::Read(value, v.state, c);
        } else if (key == "camera") {
            v.kind = TimelineTrack::Kind::Camera;
            Codec<Ref<Transform>>::Read(value, v.camera, c);
            ++kinds;
        } else if (key == "lookAt") {
            Codec<Ref<Transform>>::Read(value, v.lookAt, c);
        } else if (key == "keys") {
            Codec<std::vector<CameraKey>>::Read(value, v.keys, c);
        } else {
            c.Fail(fmt::format("unknown key '{}' of a track (expected {})", key, kTrackShape));
        }
    }
    // An animator track plays a trigger or a state, and the camera's keys and aim belong to it.
    const bool animated = v.kind == TimelineTrack::Kind::Trigger;
    // The flag above was taken before this change of kind, so it stays true for a state track and
    // the check below covers both animator forms.
    if (animated && j.contains("state")) v.kind = TimelineTrack::Kind::State;
    const bool camera = v.kind == TimelineTrack::Kind::Camera;
    // Equal answers for "trigger" and "state" mean both or neither is there, and an animator needs
    // exactly one. Keys are required with a camera and refused without one.
    if (kinds != 1 || (animated && j.contains("trigger") == j.contains("state")) ||
        (!animated && (j.contains("trigger") || j.contains("state"))) || camera != j.contains("keys") ||
        (!camera && j.contains("lookAt")))
        c.Fail(kTrackShape, j);
}

Json Codec<TimelineTrack>::Write(const TimelineTrack& v) {
    Json out{{"time", v.time}};
    switch (v.kind) {
        case TimelineTrack::Kind::Activate: out["activate"] = v.object ? v.object->Path() : ""; break;
        case TimelineTrack::Kind::Deactivate: out["deactivate"] = v.object ? v.object->Path() : ""; break;
        case TimelineTrack::Kind::Signal: out["signal"] = Codec<CallList>::Write(v.signal); break;
        case TimelineTrack::Kind::Trigger:
        case TimelineTrack::Kind::State:
            out["animator"] = v.animator ? v.animator->gameObject().Path() : "";
            if (v.kind == TimelineTrack::Kind::Trigger) out["trigger"] = v.trigger;
            else out["state"] = v.state;
            break;
        case TimelineTrack::Kind::Camera:
            out["camera"] = v.camera ? v.camera->Owner().Path() : "";
            if (v.lookAt) out["lookAt"] = v.lookAt->Owner().Path();
            out["keys"] = Codec<std::vector<CameraKey>>::Write(v.keys);
            break;
    }
    return out;
}

// Fields are copied one by one, so a field added to TimelineTrack needs a line here too, or the
// copy does not receive it.
void Codec<TimelineTrack>::Copy(TimelineTrack& dst, const TimelineTrack& src, const CloneMap& map) {
    dst.kind = src.kind;
    dst.time = src.time;
    dst.trigger = src.trigger;
    dst.state = src.state;
    dst.keys = src.keys;
    CopyField(dst.camera, src.camera, map);
    CopyField(dst.lookAt, src.lookAt, map);
    CopyField(dst.object, src.object, map);
    CopyField(dst.animator, src.animator, map);
    CopyField(dst.signal, src.signal, map);
}

void TimelineTrack::Pose(float elapsed) const {
    Transform* moved = camera.Get();
    if (!moved || keys.empty()) return;
    const Transform* parent = moved->Parent();
    const Transform* aim = lookAt.Get();
    // Finds the first key later than `elapsed`. The first key is at 0 and PoseCameras passes
    // nothing below 0, so this is never the first key and the one before it exists. With keys at
    // 0, 2 and 3.5, an elapsed 2 gives the key at 3.5, coming from the key at 2.
    auto next = std::ranges::upper_bound(keys, elapsed, {}, &CameraKey::at);
    Vector3 local = keys.back().position;
    if (next != keys.end()) {
        const CameraKey& to = *next;
        const CameraKey& from = *(next - 1);
        // The search gives from.at <= elapsed < to.at, so the divisor is above 0 and u stays below
        // 1. Between keys at 0 and 2, an elapsed 0.5 gives u = 0.25 and eased = 0.15625.
        const float u = (elapsed - from.at) / (to.at - from.at);
        const float eased = u * u * (3 - 2 * u);
        local = math::Lerp(from.position, to.position, eased);
        // Without a target the straight line stands. The centre is worked out at each pose, so the
        // orbit follows a target that moves.
        if (to.orbit && aim) {
            // Round the target: its angle, distance along the ground and height above it.
            const Vector3 centre = parent ? parent->InverseTransformPoint(aim->Position()) : aim->Position();
            const Vector3 a = from.position - centre;
            const Vector3 b = to.position - centre;
            // The angle runs from z towards x, which is why x takes the sine and z the cosine when
            // the position is rebuilt.
            const float angleA = std::atan2(a.x, a.z);
            float turn = std::atan2(b.x, b.z) - angleA;
            // Brings the turn into half a circle either way: from 170 to -170 degrees the
            // difference is -340, which becomes 20.
            turn = std::remainder(turn, 2 * glm::pi<float>());
            const float angle = angleA + turn * eased;
            const float radius = math::Lerp(glm::length(Vector2(a.x, a.z)), glm::length(Vector2(b.x, b.z)), eased);
            local = centre + Vector3(std::sin(angle) * radius, math::Lerp(a.y, b.y, eased), std::cos(angle) * radius);
        }
    }
    moved->SetLocalPosition(local);
    // Aims after the move because the direction depends on the new position. Almost on top of the
    // target there is no usable direction, so the rotation is left alone.
    if (aim && glm::length(aim->Position() - moved->Position()) > 1e-4f) moved->LookAt(aim->Position());
}

// ---- The component -------------------------------------------------------------------------

namespace {

// A camera's keys start with the track, follow one another and end within the timeline; an orbit
// needs something to go round.
void CheckKeys(const TimelineTrack& track, float length, ReadContext& c) {
    ReadContext::Scope inKeys(c, "keys");
    if (track.keys.empty()) c.Fail("at least one key");
    for (std::size_t k = 0; k < track.keys.size(); ++k) {
        const CameraKey& key = track.keys[k];
        ReadContext::Scope atKey(c, k);
        const float earliest = k == 0 ? 0 : track.keys[k - 1].at;
        if ((k == 0 && key.at != 0) || (k > 0 && key.at <= earliest)) {
            ReadContext::Scope at(c, "at");
            c.Fail(k == 0 ? "0 for the first key" : fmt::format("a time after the previous key's {} s", earliest), key.at);
        }
        // Key times count from the track's time: a track at 1 s with a key at 3.5 s ends at 4.5 s
        // and does not fit a length of 4.
        if (track.time + key.at > length) {
            ReadContext::Scope at(c, "at");
            c.Fail(fmt::format("a key within the timeline's length ({} s from the track's {} s)", length, track.time),
                   key.at);
        }
        if (key.orbit && !track.lookAt) {
            ReadContext::Scope orbit(c, "orbit");
            c.Fail("an orbit round the track's \"lookAt\" target (the track names none)");
        }
    }
}

// Every track acts within the timeline: a time outside 0..length would never (or always) act.
void CheckTimeline(const Timeline& timeline, ReadContext& c) {
    if (timeline.length < 0) {
        ReadContext::Scope scope(c, "length");
        c.Fail("a length of 0 seconds or more", timeline.length);
    }
    for (std::size_t i = 0; i < timeline.tracks.size(); ++i) {
        const TimelineTrack& track = timeline.tracks[i];
        ReadContext::Scope inTracks(c, "tracks");
        ReadContext::Scope atIndex(c, i);
        if (track.time < 0 || track.time > timeline.length) {
            ReadContext::Scope atTime(c, "time");
            c.Fail(fmt::format("a time within the timeline's length (0 to {} s)", timeline.length), track.time);
        }
        if (track.kind == TimelineTrack::Kind::Camera) CheckKeys(track, timeline.length, c);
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
        // The clock can already be past the end before the animation phase finishes the timeline,
        // hence the cap.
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
    if (m_state == TimelineState::Playing) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("The timeline on " + gameObject().Path() + " is not active and does not play.");
        return;
    }
    Rewind();
    // The state, start time and run number are set before any track acts, so a call made by a
    // track at time 0 finds the timeline playing: Stop works and another Play is ignored.
    m_state = TimelineState::Playing;
    m_startTime = Engine::Current().GetClock().time;
    ++m_run;
    Engine::Current().Service<AnimationSystem>().m_timelines.Join(*this);
    if (!RunTracks(0, false)) return;
    PoseCameras(0);
    // A length of 0 ends within Play itself, without waiting for a step.
    if (length <= 0) Finish();
}

void Timeline::Stop() {
    if (m_state != TimelineState::Playing) return;  // a finished timeline stays finished
    Leave();
    m_state = TimelineState::Idle;
    // Tells a RunTracks loop further up the call stack that its run is over.
    ++m_run;
}

void Timeline::Skip() {
    if (m_state == TimelineState::Finished) return;
    // A skip from Idle never joins the animation system's list; Finish allows for that.
    if (m_state == TimelineState::Idle) Rewind();  // not started: every track is still ahead
    if (!RunTracks(length, true)) return;
    PoseCameras(length);
    Finish();
}

void Timeline::Rewind() {
    if (m_order.size() != tracks.size()) {
        m_order.resize(tracks.size());
        for (std::size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
        // Sorts indices and leaves `tracks` as the data lists it. Track times 0, 1.5, 2, 0, 0, 4
        // give the order 0, 3, 4, 1, 2, 5.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this](std::size_t a, std::size_t b) { return tracks[a].time < tracks[b].time; });
    }
    m_next = 0;
    m_moving.clear();
}

void Timeline::Evaluate() {
    const double elapsed = Engine::Current().GetClock().time - m_startTime;
    // The tolerance keeps rounding in the clock from delaying a track or the end by a frame.
    if (elapsed + kTimeEpsilon < length) {
        if (RunTracks(elapsed + kTimeEpsilon, false)) PoseCameras(elapsed);
        return;
    }
    // Runs up to the length, not the elapsed time, so a long last frame still leaves the cameras
    // posed for the exact end.
    if (!RunTracks(length, false)) return;
    PoseCameras(length);
    Finish();
}

void Timeline::PoseCameras(double until) {
    std::erase_if(m_moving, [this, until](std::size_t index) {
        const TimelineTrack& track = tracks[index];
        // Capping at the span puts a camera exactly on its last key before it is dropped: a track
        // at 1 s with a span of 3.5 s, posed at 5 s, uses 3.5 and not 4.
        const float elapsed = std::min(static_cast<float>(until - track.time), track.span());
        // A track started through the tolerance in Evaluate may lie slightly ahead of `until`,
        // which would make this negative.
        track.Pose(std::max(elapsed, 0.0f));
        return elapsed >= track.span();
    });
}

bool Timeline::RunTracks(double until, bool skipping) {
    const Ref<Timeline> self(this);
    const std::uint64_t run = m_run;
    while (m_next < m_order.size() && tracks[m_order[m_next]].time <= until) {
        // The cursor moves on before the track acts, so a signal that calls Skip continues with
        // the next track and does not run this one again.
        const TimelineTrack& track = tracks[m_order[m_next++]];
        switch (track.kind) {
            case TimelineTrack::Kind::Activate:
            case TimelineTrack::Kind::Deactivate:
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
            case TimelineTrack::Kind::State:
                if (!skipping)
                    if (Animator* animator = track.animator.Get()) animator->Play(track.state);
                break;
            // Only queued here; PoseCameras does the moving. This also happens when skipping, so
            // the camera still ends at its last key.
            case TimelineTrack::Kind::Camera: m_moving.push_back(m_order[m_next - 1]); break;
        }
        // The reference is tested first because m_run is gone if the timeline was destroyed.
        if (!self || m_run != run) return false;
    }
    return true;
}

void Timeline::Finish() {
    if (m_state == TimelineState::Playing) Leave();
    m_state = TimelineState::Finished;
    ++m_run;
    // Comes last because these calls may destroy the timeline or play it again; by now it has left
    // the list and is Finished, and no member is used afterwards.
    onEnd.Invoke();
}

void Timeline::Leave() {
    // The slot is negative while the timeline is not in the list.
    if (m_slot >= 0) Engine::Current().Service<AnimationSystem>().m_timelines.Leave(*this);
}

KIKO_COMPONENT(Timeline);

}  // namespace kiko
