#pragma once
// A virtual camera: a candidate view for the camera brain while it is enabled on an active
// object. Headless, it places nothing; it holds what the brain and the game read.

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

    static void Describe(TypeInfo<VirtualCamera>& t) {
        t.Field("Priority", &VirtualCamera::Priority);
        t.Field("Follow", &VirtualCamera::Follow);
        t.Field("LookAt", &VirtualCamera::LookAt);
    }

    void OnEnable() override;
    void OnDisable() override;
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
