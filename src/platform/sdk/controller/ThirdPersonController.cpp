// Sections: joystick and run button; game controller; player controller; hazard; camera.

#include "platform/sdk/controller/ThirdPersonController.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kiko {
namespace {

std::vector<ThirdPersonController::Step>& Steps() {
    static auto* steps = new std::vector<ThirdPersonController::Step>;  // filled at start-up
    return *steps;
}

constexpr float kGroundProbe = 0.1f;  // how far below the feet still counts as standing

}  // namespace

// ---- Joystick -----------------------------------------------------------------------------

Joystick* Joystick::Active() { return FindObjectOfType<Joystick>(); }

void Joystick::Point(const Vector2& position) {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    const Vector2 centre = rect ? rect->WorldRect().center() : Vector2(transform().Position());
    Vector2 offset = (position - centre) / std::max(radius, 1.0f);
    if (glm::length(offset) > 1) offset = glm::normalize(offset);
    m_direction = offset;
}

void Joystick::OnPointerDown(const PointerEventData& data) { Point(data.position); }
void Joystick::OnDrag(const PointerEventData& data) { Point(data.position); }
void Joystick::OnPointerUp(const PointerEventData&) { m_direction = {0, 0}; }
void Joystick::OnEndDrag(const PointerEventData&) { m_direction = {0, 0}; }

// ---- Game controller ----------------------------------------------------------------------

void ThirdPersonGameController::Describe(TypeInfo<ThirdPersonGameController>& t) {
    t.Field("playerPrefab", &ThirdPersonGameController::playerPrefab);
    t.Field("spawnPoint", &ThirdPersonGameController::spawnPoint);
    t.Field("currentPlayer", &ThirdPersonGameController::currentPlayer);
    t.Method("Spawn", &ThirdPersonGameController::Spawn);
    t.Method("Jump", &ThirdPersonGameController::Jump);
}

void ThirdPersonGameController::Jump() {
    if (GameObject* player = currentPlayer.Get())
        if (auto* controller = player->GetComponent<ThirdPersonController>()) controller->Jump();
}

void ThirdPersonGameController::Spawn() {
    const Vector3 position = spawnPoint ? spawnPoint->Position() : transform().Position();
    const Quaternion rotation = spawnPoint ? spawnPoint->Rotation() : transform().Rotation();
    if (!currentPlayer) {
        const GameObject* prototype = Resources::Load(playerPrefab);
        if (!prototype) {
            Log::Error("The player template '" + playerPrefab + "' was not found");
            return;
        }
        currentPlayer = &Instantiate(*prototype, position, rotation);
        return;
    }
    currentPlayer->transform.SetPosition(position);
    currentPlayer->transform.SetRotation(rotation);
    currentPlayer->SetActive(true);
}

// ---- Player controller --------------------------------------------------------------------

void ThirdPersonController::Describe(TypeInfo<ThirdPersonController>& t) {
    t.Field("moveSpeed", &ThirdPersonController::moveSpeed);
    t.Field("jumpHeight", &ThirdPersonController::jumpHeight);
    t.Field("fallLimit", &ThirdPersonController::fallLimit);
    t.Field("isImmortal", &ThirdPersonController::isImmortal);
    t.Field("moveSetID", &ThirdPersonController::moveSetID);
    t.Method("Jump", &ThirdPersonController::Jump);
}

bool ThirdPersonController::AddStep(Step step) {
    Steps().push_back(std::move(step));
    return true;
}

void ThirdPersonController::Jump() {
    if (m_grounded) m_jumpRequested = true;
}

void ThirdPersonController::SetDestination(const Vector3& target, float radius) {
    m_destination = target;
    m_destinationRadius = radius;
}

void ThirdPersonController::Start() {
    m_grounded = ProbeGround(transform().Position());
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetFloat("MoveSet_ID", moveSetID);
}

Vector2 ThirdPersonController::ReadInput() const {
    if (m_destination) {
        const Vector3 to = *m_destination - transform().Position();
        const Vector2 flat(to.x, to.z);
        return glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vector2(0, 0);
    }
    if (HoldToRun::Held()) {
        const Vector3 ahead = transform().Forward();
        const Vector2 flat(ahead.x, ahead.z);
        return glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vector2(0, 1);
    }
    Vector2 input(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    if (const Joystick* stick = Joystick::Active(); stick && glm::length(stick->Direction()) > 0)
        input = stick->Direction();
    if (glm::length(input) > 1) input = glm::normalize(input);
    return input;
}

void ThirdPersonController::Update() {
    if (m_destination) {
        const Vector3 to = *m_destination - transform().Position();
        if (glm::length(Vector2(to.x, to.z)) <= m_destinationRadius) m_destination.reset();
    }
    m_input = ReadInput();
    if (Input::GetKeyDown(KeyCode::Space)) Jump();
    if (auto* animator = gameObject().GetComponent<Animator>()) {
        animator->SetFloat("InputMagnitude", glm::length(m_input));
        animator->SetBool("IsGrounded", m_grounded);
    }
    for (const Step& step : Steps()) step(*this);
}

bool ThirdPersonController::ProbeGround(const Vector3& feet) const {
    // From inside her own collider, which the ray does not hit, down to just below the feet.
    RaycastHit hit;
    return Physics::Raycast(feet + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), hit, 0.5f + kGroundProbe);
}

void ThirdPersonController::FixedUpdate() {
    // She is a dynamic body that gravity pulls and walls stop; the controller only sets how fast
    // she walks and jumps, and which way she faces.
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body) return;
    Transform& t = transform();
    m_grounded = ProbeGround(t.Position());

    Vector3 velocity = body->velocity();
    const Vector3 move(m_input.x, 0, m_input.y);
    velocity.x = move.x * moveSpeed;
    velocity.z = move.z * moveSpeed;
    if (glm::length(move) > 1e-4f) body->MoveRotation(math::LookRotation(move));
    if (m_jumpRequested) {
        velocity.y = std::sqrt(2 * jumpHeight * std::abs(Physics::gravity().y));
        m_jumpRequested = false;
        m_grounded = false;
    }
    body->SetVelocity(velocity);

    if (t.Position().y < fallLimit) {
        body->SetVelocity({0, 0, 0});
        if (ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get()) controller->Spawn();
    }
}

// ---- Hazard -------------------------------------------------------------------------------

void ThirdPersonHazard::OnTriggerEnter(Collider& other) {
    ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
    if (!controller || &other.gameObject() != controller->currentPlayer.Get()) return;
    if (auto* body = other.gameObject().GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
    controller->Spawn();
}

// ---- Camera -------------------------------------------------------------------------------

void ThirdPersonCamera::Describe(TypeInfo<ThirdPersonCamera>& t) {
    t.Field("lockCamera", &ThirdPersonCamera::lockCamera);
    t.Field("distance", &ThirdPersonCamera::distance);
    t.Field("height", &ThirdPersonCamera::height);
}

void ThirdPersonCamera::LateUpdate() {
    if (lockCamera) return;
    const ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
    const GameObject* player = controller ? controller->currentPlayer.Get() : nullptr;
    if (!player || !player->ActiveInHierarchy()) return;
    const Transform& target = player->transform;
    transform().SetPosition(target.Position() - target.Forward() * distance + Vector3(0, height, 0));
    transform().LookAt(target.Position() + Vector3(0, 1, 0));
}

KIKO_COMPONENT(Joystick);
KIKO_COMPONENT(HoldToRun);
KIKO_COMPONENT(ThirdPersonGameController);
KIKO_COMPONENT(ThirdPersonController);
KIKO_COMPONENT(ThirdPersonHazard);
KIKO_COMPONENT(ThirdPersonCamera);

}  // namespace kiko
