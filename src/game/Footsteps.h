#pragma once
// On the heroine: a light step sound while she walks or runs on the ground, at a pace that
// follows how fast she goes; none while she stands or is in the air.

#include "platform/engine/Behaviour.h"
#include "platform/sdk/controller/ThirdPersonController.h"

namespace kiko {

class Footsteps : public Behaviour {
public:
    /// Steps a second at a walk's start and at full speed.
    float slowPace = 1.6f;
    float fullPace = 3.4f;
    float volume = 0.5f;

    static void Describe(TypeInfo<Footsteps>& t);

    void Awake() override;
    void Update() override;

private:
    Ref<ThirdPersonController> m_controller;
    float m_stride = 0;  // of the current step, 0..1; a step sounds as it reaches 1
};

}  // namespace kiko
