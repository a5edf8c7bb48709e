#pragma once
// A virtual camera: a candidate view for the camera brain while it is enabled on an active
// object. With a `Follow` target it keeps `followOffset` from it after every frame's animation
// (LateUpdate); otherwise it stays where its object is. It holds what the brain and the game read.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <vector>

namespace kiko {

class VirtualCamera final : public Behaviour {
public:
    /// Among live cameras the highest priority is shown.
    int Priority = 10;
    /// What the camera moves with and what it aims at; either may be empty.
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    /// Where the camera stays from `Follow`, in metres, in the target's frame turned only about
    /// the world's up (so +z is ahead of the target, +y above it).
    Vector3 followOffset{0, 1.8f, -3};

    static void Describe(TypeInfo<VirtualCamera>& t) {
        t.Field("Priority", &VirtualCamera::Priority);
        t.Field("Follow", &VirtualCamera::Follow);
        t.Field("LookAt", &VirtualCamera::LookAt);
        t.Field("followOffset", &VirtualCamera::followOffset);
    }

    void OnEnable() override;
    void OnDisable() override;
    /// Moves to the Follow target's offset.
    void LateUpdate() override;
};

/// The virtual cameras that are enabled on active objects, in the order they became so.
class VirtualCameraRegistry : public EngineService {
public:
    explicit VirtualCameraRegistry(Engine& /*engine*/) {}

    /// The live cameras, the most recently enabled last.
    [[nodiscard]] const std::vector<VirtualCamera*>& Live() const { return m_live; }

private:
    friend class VirtualCamera;
    std::vector<VirtualCamera*> m_live;
};

}  // namespace kiko
