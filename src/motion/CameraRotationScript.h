#pragma once
// Turns a camera rig around a pivot, 20 degrees per second about the world's up axis, while the
// camera brain shows the rig's virtual camera.

#include "platform/anim/CameraBrain.h"
#include "platform/anim/VirtualCamera.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class CameraRotationScript : public Behaviour {
public:
    Ref<Transform> RotateAround;
    Ref<VirtualCamera> V_cam;
    Ref<CameraBrain> B_cam;
    /// No effect.
    float SpeedReducer = 1;

    static void Describe(TypeInfo<CameraRotationScript>& t) {
        t.Field("RotateAround", &CameraRotationScript::RotateAround);
        t.Field("V_cam", &CameraRotationScript::V_cam);
        t.Field("B_cam", &CameraRotationScript::B_cam);
        t.Field("SpeedReducer", &CameraRotationScript::SpeedReducer);
    }

    void Update() override;
};

}  // namespace kiko
