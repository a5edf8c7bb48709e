#pragma once
// Decides which virtual camera is shown: the live camera with the highest priority, and among
// equal priorities the one enabled most recently. The choice is made when asked, so it follows
// every activation, deactivation and priority change at once. A brain that is not enabled on an
// active object shows no camera.

#include "platform/anim/VirtualCamera.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class CameraBrain final : public Behaviour {
public:
    /// The camera shown now, or nullptr when no camera is live or the brain is not.
    [[nodiscard]] VirtualCamera* ActiveVirtualCamera() const;
    /// True when `camera` is the camera shown now.
    [[nodiscard]] bool IsLive(const VirtualCamera& camera) const { return ActiveVirtualCamera() == &camera; }

    /// The scene's brain (the one enabled last), or nullptr; constant time.
    [[nodiscard]] static CameraBrain* Main();
    /// The camera the main brain shows, or nullptr.
    [[nodiscard]] static VirtualCamera* Shown();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kiko
