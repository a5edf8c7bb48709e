#pragma once
// Plays one clip at a time. Playback follows real time (sound goes on at time scale 0) and ends
// at the clip's end unless it loops; disabling or deactivating the source stops it. The source is
// heard through the Audio service (a voice of the mixer) when an output is open; headless it
// keeps the same state without a sound. A world source (`spatialBlend` above 0) is attenuated by
// its distance to the AudioListener (full within `minDistance`, falling as minDistance / distance,
// silent from `maxDistance`) and panned by the side of the listener it is on.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class AudioSource : public Behaviour {
public:
    Clip clip;
    float volume = 1;
    bool loop = false;
    /// Starts playing whenever the source is enabled.
    bool playOnAwake = false;
    /// 0: heard the same everywhere (menus, music); 1: a sound at the source's place in the world.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 40;

    static void Describe(TypeInfo<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("loop", &AudioSource::loop);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Field("spatialBlend", &AudioSource::spatialBlend);
        t.Field("minDistance", &AudioSource::minDistance);
        t.Field("maxDistance", &AudioSource::maxDistance);
        t.Method("Play", &AudioSource::Play);
        t.Method("Stop", &AudioSource::Stop);
    }

    /// Plays `clip` from its beginning; a warning and nothing more on a disabled source, and
    /// nothing at all without a clip.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    /// Seconds into the clip.
    [[nodiscard]] float PlayPosition() const { return m_time; }
    /// Makes a playing source heard from where it is (an output was just opened).
    void Resound();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Heard {
        float gain = 0;
        float pan = 0;
    };
    /// Gain and pan for the listener where it is now.
    [[nodiscard]] Heard Placement() const;
    void Sound(double offset);

    bool m_playing = false;
    float m_time = 0;
    int m_voice = -1;  // the mixer's voice while heard
    Heard m_heard;     // what the voice was given
};

}  // namespace kiko
