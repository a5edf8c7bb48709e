#pragma once
// An orbit camera around a target with a near and a far preset: Q and E orbit it in opposite
// directions at 50 degrees per second, C switches between the presets, and the camera glides
// between them at `speed` units per second. Keys are read every frame, the camera moves in the
// physics step.

#include "platform/engine/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/ui/Toggle.h"

namespace kiko {

class MoveCamera : public Behaviour {
public:
    Ref<Transform> targetObject;
    /// Optional; shows whether the near preset is selected.
    Ref<Toggle> uiToggle;
    /// Zoom speed, distance units per second.
    float speed = 10;
    /// Orientation (Euler angles, degrees), offset and distance of the far and the near preset.
    Vector3 rotationFar{30, 215, 0};
    Vector3 offsetFar{0, 0, 0};
    float distanceFar = 20;
    Vector3 rotationNear{30, 215, 0};
    Vector3 offsetNear{0, 0, 0};
    float distanceNear = 8;
    /// The camera on this object, found on the first frame.
    Ref<Camera> cam;
    float currDistance = 20;
    bool qPressed = false;
    bool ePressed = false;
    bool camNear = false;

    static void Describe(TypeInfo<MoveCamera>& t);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace kiko
