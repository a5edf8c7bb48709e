/*
 * Moves a camera between two orbit presets by stepping one distance and deriving the rest of the
 * pose from it. Update only records key state; FixedUpdate uses it to step currDistance, turn both
 * presets and blend rotation and offset by where the distance lies between its two ends. Without a
 * camera or a target the pose is left alone.
 */
#include "motion/MoveCamera.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiko {

void MoveCamera::Describe(TypeInfo<MoveCamera>& t) {
    t.Field("targetObject", &MoveCamera::targetObject);
    t.Field("uiToggle", &MoveCamera::uiToggle);
    t.Field("speed", &MoveCamera::speed);
    t.Field("rotationFar", &MoveCamera::rotationFar);
    t.Field("offsetFar", &MoveCamera::offsetFar);
    t.Field("distanceFar", &MoveCamera::distanceFar);
    t.Field("rotationNear", &MoveCamera::rotationNear);
    t.Field("offsetNear", &MoveCamera::offsetNear);
    t.Field("distanceNear", &MoveCamera::distanceNear);
}

void MoveCamera::Start() {
    cam = gameObject().GetComponent<Camera>();
    if (!cam || !targetObject) return;
    if (distanceNear == distanceFar)
        Log::Warning(fmt::format("MoveCamera on '{}': the near and far distances are both {}; the camera keeps the far preset",
                                 gameObject().Path(), distanceFar));
    cam->transform().SetRotation(math::Euler(rotationFar));
    currDistance = distanceFar;
}

void MoveCamera::Update() {
    // Key edges last one rendered frame, which a physics step can miss or see twice, so the held
    // state is latched here for FixedUpdate.
    if (Input::GetKeyDown(KeyCode::Q)) qPressed = true;
    if (Input::GetKeyUp(KeyCode::Q)) qPressed = false;
    if (Input::GetKeyDown(KeyCode::E)) ePressed = true;
    if (Input::GetKeyUp(KeyCode::E)) ePressed = false;
    if (Input::GetKeyDown(KeyCode::C)) camNear = !camNear;
}

void MoveCamera::FixedUpdate() {
    // Comes before the guard, so the toggle follows C even when there is nothing to move.
    if (Toggle* toggle = uiToggle.Get()) toggle->SetIsOn(camNear);
    if (!cam || !targetObject) return;

    const float dt = Time::deltaTime();
    const float step = dt * speed;
    // Each branch stops at its own end. At speed 10 and a 0.02 s step the distance changes by 0.2,
    // so going from 20 to 8 takes 60 steps, or 1.2 s.
    currDistance = camNear ? std::max(distanceNear, currDistance - step) : std::min(distanceFar, currDistance + step);

    const Vector3 spin = math::EulerAngles(glm::angleAxis(glm::radians(dt * 50), math::up));
    Quaternion far = math::Euler(rotationFar);
    Quaternion near = math::Euler(rotationNear);
    // Both presets turn by the same spin, so switching between them keeps the heading. Holding Q
    // and E together cancels out.
    if (qPressed) {
        far = math::Euler(math::EulerAngles(far) + spin);
        near = math::Euler(math::EulerAngles(near) + spin);
    }
    if (ePressed) {
        far = math::Euler(math::EulerAngles(far) - spin);
        near = math::Euler(math::EulerAngles(near) - spin);
    }
    rotationFar = math::EulerAngles(far);
    rotationNear = math::EulerAngles(near);

    // Equal distances have no in-between: the far preset holds.
    const float t = distanceFar == distanceNear
                        ? 1.0f
                        : std::clamp((currDistance - distanceNear) / (distanceFar - distanceNear), 0.0f, 1.0f);
    Transform& camera = cam->transform();
    // A distance of 14 between 8 and 20 gives t = 0.5, halfway from near to far.
    camera.SetRotation(math::Slerp(near, far, t));
    // Forward must be read after the rotation is set, or the position would trail the orbit by one
    // step.
    camera.SetPosition(targetObject->Position() - glm::normalize(camera.Forward()) * currDistance +
                       (offsetNear + (offsetFar - offsetNear) * t));
}

KIKO_COMPONENT(MoveCamera);

}  // namespace kiko
