#pragma once
// A particle effect: whether it plays, and how the window draws it. A system that does not loop
// stops `duration` seconds of game time after it started (so it waits at time scale 0); disabling
// or deactivating it stops it, and with `playOnAwake` it starts again whenever it is enabled.
// Drawn, each of its `count` particles leaves the object's place at `speed` metres a second, in a
// direction of its `shape`, falls by `gravity` and fades out over `duration`: a system that does
// not loop bursts them all at its start, a looping one sends them out evenly through each cycle.

#include "platform/engine/Behaviour.h"

#include <array>

namespace kiko {

class ParticleSystem final : public Behaviour {
public:
    /// The directions particles leave in: all round, or up in a cone of `spread` degrees.
    enum class Shape { Sphere, Cone };
    friend constexpr auto EnumNames(Shape) {
        return std::to_array<EnumEntry<Shape>>({{Shape::Sphere, "Sphere"}, {Shape::Cone, "Cone"}});
    }

    /// Starts playing whenever the system is enabled on an active object.
    bool playOnAwake = true;
    /// Seconds of game time one cycle lasts.
    float duration = 1;
    bool loop = false;
    // How it looks (the window only).
    int count = 24;
    Shape shape = Shape::Cone;
    float spread = 25;
    float speed = 1.2f;
    /// Metres a second squared downwards (below 0: the particles rise faster, like sparks).
    float gravity = 0;
    /// A particle's width in metres.
    float size = 0.07f;
    Color color{1.0f, 0.85f, 0.35f, 1};

    static void Describe(TypeInfo<ParticleSystem>& t) {
        t.Field("playOnAwake", &ParticleSystem::playOnAwake);
        t.Field("duration", &ParticleSystem::duration);
        t.Field("loop", &ParticleSystem::loop);
        t.Field("count", &ParticleSystem::count);
        t.Field("shape", &ParticleSystem::shape);
        t.Field("spread", &ParticleSystem::spread);
        t.Field("speed", &ParticleSystem::speed);
        t.Field("gravity", &ParticleSystem::gravity);
        t.Field("size", &ParticleSystem::size);
        t.Field("color", &ParticleSystem::color);
        t.Validate(&Check);
        t.Method("Play", &ParticleSystem::Play);
        t.Method("Stop", &ParticleSystem::Stop);
    }

    /// Starts a stopped system from its beginning; a playing one plays on, and a disabled or
    /// inactive one stays stopped.
    void Play();
    void Stop() { m_playing = false; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    /// Seconds of game time since the last start.
    [[nodiscard]] double PlayTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr int kMaxParticles = 256;
    static void Check(const ParticleSystem& system, ReadContext& c);

    bool m_playing = false;
    double m_startTime = 0;  // game time of the last start
};

}  // namespace kiko
