#pragma once
// A virtual camera: a candidate view for the camera brain while it is enabled on an active
// object. With a `Follow` target it keeps `followOffset` from it after every frame's animation
// (LateUpdate); otherwise it stays where its object is (or where a timeline's camera track puts
// it). It holds what the brain and the game read.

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

    /// A camera inside a cutscene (below a Timeline) must be placed (a position of its own or a
    /// camera track of the cutscene that moves it) or aimed (`LookAt`, `Follow`), or the data is
    /// bad: it would show the world from its origin.
    static void Describe(TypeInfo<VirtualCamera>& t);

    /// Which way the camera looks: at `LookAt` when set (and not where the camera stands), else
    /// along its object's rotation.
    [[nodiscard]] Quaternion ViewRotation() const;

    void OnEnable() override;
    void OnDisable() override;
    /// Moves to the Follow target's offset.
    void LateUpdate() override;
};

class CameraBrain;

/// The virtual cameras and camera brains that are enabled on active objects, in the order they
/// became so.
class VirtualCameraRegistry : public EngineService {
public:
    explicit VirtualCameraRegistry(Engine& /*engine*/) {}

    /// The live cameras, the most recently enabled last.
    [[nodiscard]] const std::vector<VirtualCamera*>& Live() const { return m_live; }
    /// The live brains, the most recently enabled last.
    [[nodiscard]] const std::vector<CameraBrain*>& Brains() const { return m_brains; }

private:
    friend class VirtualCamera;
    friend class CameraBrain;
    std::vector<VirtualCamera*> m_live;
    std::vector<CameraBrain*> m_brains;
};

}  // namespace kiko
