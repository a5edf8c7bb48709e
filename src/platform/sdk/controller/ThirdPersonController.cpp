// Sections: joystick and run button; game controller; player controller; hazard; camera.

#include "platform/sdk/controller/ThirdPersonController.h"

#include "platform/anim/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kiko {
namespace {

// Built on the first call, so AddStep works during static initialisation whichever source file
// runs first. The vector is never destroyed, so it does not depend on the order of destruction at
// exit either.
std::vector<ThirdPersonController::Step>& Steps() {
    static auto* steps = new std::vector<ThirdPersonController::Step>;  // filled at start-up
    return *steps;
}

constexpr float kGroundProbe = 0.1f;  // how far below the feet still counts as standing

}  // namespace

// ---- Joystick -----------------------------------------------------------------------------

namespace {
// The engine's on-screen controls, kept by their own callbacks so that the controller asks about
// them without a search: the joysticks enabled, in the order they were enabled, and how many
// run buttons are held.
struct OnScreenControls : EngineService {
    explicit OnScreenControls(Engine& /*engine*/) {}
    std::vector<Joystick*> joysticks;
    int runButtonsHeld = 0;
};

OnScreenControls& Controls() { return Engine::Current().Service<OnScreenControls>(); }
}  // namespace

// The joystick enabled last wins, and when it is disabled the one enabled before it takes over.
// Null means none is enabled, which makes Update drop a walk and ReadInput hold her still.
Joystick* Joystick::Active() {
    const auto& enabled = Controls().joysticks;
    return enabled.empty() ? nullptr : enabled.back();
}

void Joystick::OnEnable() { Controls().joysticks.push_back(this); }

void Joystick::OnDisable() {
    Release();
    auto& enabled = Controls().joysticks;
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

bool HoldToRun::Held() { return Controls().runButtonsHeld > 0; }

// Repeated calls with the same state are ignored, so each button adds at most one to the shared
// count. With two buttons held the count is 2; releasing one leaves 1, and Held stays true.
void HoldToRun::Hold(bool held) {
    if (held == m_held) return;
    m_held = held;
    Controls().runButtonsHeld += held ? 1 : -1;
}

void Joystick::Awake() {
    if (GameObject* r = ring.Get()) {
        if (const auto* rect = r->GetComponent<RectTransform>()) m_rest = rect->anchoredPosition;
        if (const auto* image = r->GetComponent<Image>()) m_alpha = image->color.a;
    }
    Release();
}

float Joystick::Scale() const {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || rect->sizeDelta.x <= 0) return 1;
    return rect->WorldRect().width / rect->sizeDelta.x;
}

Vector2 Joystick::Centre() const {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    const Vector2 origin = rect ? rect->WorldRect().center() : Vector2(transform().Position());
    return origin + m_centre * Scale();
}

void Joystick::Place(Vector2 centre, Vector2 offset, float alpha) {
    m_centre = centre;
    if (GameObject* r = ring.Get()) {
        if (auto* rect = r->GetComponent<RectTransform>()) rect->anchoredPosition = centre;
        if (auto* image = r->GetComponent<Image>()) image->color.a = alpha;
    }
    if (GameObject* k = knob.Get())
        if (auto* rect = k->GetComponent<RectTransform>()) rect->anchoredPosition = centre + offset;
}

void Joystick::Release() {
    m_direction = {0, 0};
    Place(m_rest, {0, 0}, m_alpha * restAlpha);
}

void Joystick::Point(const Vector2& position) {
    const float scale = Scale();
    const float reach = std::max(radius, 1.0f);
    Vector2 offset = (position - Centre()) / (reach * scale);
    if (glm::length(offset) > 1) offset = glm::normalize(offset);
    m_direction = offset;
    Place(m_centre, offset * reach, m_alpha);
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    // The ring centres where the thumb lands, kept whole inside the joystick's area.
    const auto* rect = gameObject().GetComponent<RectTransform>();
    Vector2 at = (data.position - (rect ? rect->WorldRect().center() : Vector2(transform().Position()))) / Scale();
    if (rect) {
        const Vector2 room = glm::max(rect->sizeDelta / 2.0f - Vector2(radius), Vector2(0));
        at = glm::clamp(at, -room, room);
    }
    Place(at, {0, 0}, m_alpha);
    Point(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) { Point(data.position); }
void Joystick::OnPointerUp(const PointerEventData&) { Release(); }
void Joystick::OnEndDrag(const PointerEventData&) { Release(); }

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

// Creates the player on the first call and moves the same object on later ones. Only position,
// rotation and the active state are set here, so callers that respawn a moving player clear her
// velocity themselves.
void ThirdPersonGameController::Spawn() {
    const Vector3 position = spawnPoint ? spawnPoint->Position() : transform().Position();
    const Quaternion rotation = spawnPoint ? spawnPoint->Rotation() : transform().Rotation();
    if (!currentPlayer) {
        const GameObject* prototype = Resources::Load(playerPrefab);
        if (!prototype) {
            Log::Error("The player template '" + playerPrefab + "' was not found");
            // currentPlayer stays empty, so the next call tries to load the template again.
            return;
        }
        currentPlayer = &Instantiate(*prototype, position, rotation);
        return;
    }
    currentPlayer->transform.SetPosition(position);
    currentPlayer->transform.SetRotation(rotation);
    // Activated after the move, so that an inactive player appears at the spawn point and not
    // where she was left.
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

// The constant result lets a static variable's initialiser make the call. Steps run in the order
// they were added, for every controller.
bool ThirdPersonController::AddStep(Step step) {
    Steps().push_back(std::move(step));
    return true;
}

// Only notes the wish; the next FixedUpdate turns it into speed. Several calls before then still
// make one jump, and a call in the air is forgotten.
void ThirdPersonController::Jump() {
    if (m_grounded) m_jumpRequested = true;
}

bool ThirdPersonController::SetDestination(const Vector3& target, float radius) {
    ClearDestination();
    m_destinationRadius = radius;
    NavMeshWorld& world = Engine::Current().Service<NavMeshWorld>();
    if (world.Pending()) {
        m_destination = target;
        m_awaiting = target;
        if (!m_waiterCalled)
            world.AwaitMesh([self = Ref<ThirdPersonController>(this)] {
                if (ThirdPersonController* c = self.Get()) c->MeshArrived();
            });
        m_waiterCalled = true;
        return true;
    }
    if (!world.HasMesh()) {
        m_destination = target;
        return true;
    }
    return PlanDestination(target);
}

void ThirdPersonController::MeshArrived() {
    m_waiterCalled = false;
    if (!m_awaiting) return;
    const Vector3 target = *m_awaiting;
    const float radius = m_destinationRadius;
    ClearDestination();
    m_destinationRadius = radius;
    if (!Engine::Current().Service<NavMeshWorld>().HasMesh()) m_destination = target;
    else if (!PlanDestination(target)) ClearDestination();
}

bool ThirdPersonController::PlanDestination(const Vector3& target) {
    const std::string who = gameObject().Name();
    // As a player would: as near as the mesh goes (round to a closed door, say), then on.
    switch (m_path.PlanPath(transform().Position(), target, NavPath::Reach::Nearest)) {
        case NavPath::Plan::Unreachable: Log::Warning(NavPath::UnreachableWarning(who, target)); return false;
        case NavPath::Plan::Snapped:
            Log::Warning(NavPath::SnapWarning(who, target, m_path.End()));
            m_beyond = target;
            break;
        case NavPath::Plan::Partial:
            Log::Warning(NavPath::PartialWarning(who, target, m_path.End()));
            m_beyond = target;
            break;
        case NavPath::Plan::Planned: break;
    }
    m_destination = m_path.End();
    return true;
}

void ThirdPersonController::Start() {
    ProbeGround();
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetFloat("MoveSet_ID", moveSetID);
}

Vector2 ThirdPersonController::ReadInput(const Joystick* stick) const {
    if (m_awaiting) return {0, 0};  // she stands until the mesh shows her the way
    if (m_destination) {
        const Vector3 at = transform().Position();
        const Vector3 to = (m_path.Valid() ? m_path.SteerTarget(at, 0.3f) : *m_destination) - at;
        const Vector2 flat(to.x, to.z);
        return glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vector2(0, 0);
    }
    if (HoldToRun::Held()) {
        const Vector3 ahead = transform().Forward();
        const Vector2 flat(ahead.x, ahead.z);
        return glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vector2(0, 1);
    }
    if (!stick) return {0, 0};  // the HUD hidden holds her
    Vector2 input(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    if (glm::length(stick->Direction()) > 0) input = stick->Direction();
    if (glm::length(input) > 1) input = glm::normalize(input);
    return ScreenToGround(input);
}

Vector2 ThirdPersonController::ScreenToGround(const Vector2& input) {
    // Up on the stick is where the shown camera looks, flattened onto the ground; without a
    // camera (or one looking straight down) the world's axes stand in.
    const VirtualCamera* camera = CameraBrain::Shown();
    if (!camera) return input;
    const Vector3 look = camera->ViewRotation() * Vector3(0, 0, 1);
    Vector2 forward(look.x, look.z);
    if (glm::length(forward) < 1e-3f) return input;
    forward = glm::normalize(forward);
    const Vector2 right(forward.y, -forward.x);
    return right * input.x + forward * input.y;
}

// The destination is settled first, because ReadInput steers by it in the same frame; the added
// steps run last and see the new input.
void ThirdPersonController::Update() {
    const Joystick* stick = Joystick::Active();
    if (m_destination) {
        const Vector3 at = transform().Position();
        const Vector3 to = *m_destination - at;
        // Height is left out, so a target above or below her still counts as reached.
        const bool arrived = glm::length(Vector2(to.x, to.z)) <= m_destinationRadius;
        if (arrived && m_beyond) {
            // The path's end is the mesh's nearest point: on from there until something stops her.
            m_destination = m_beyond;
            m_beyond.reset();
            // With the path gone, ReadInput heads directly for the new destination.
            m_path.Clear();
            m_lastLeg = true;
            m_lastPosition = at;
            m_stoppedFor = 0;
        } else if (!stick || arrived) {
            // The walk ends on arrival, or as soon as no joystick is enabled.
            ClearDestination();
        } else if (m_path.Valid()) {
            m_path.MoveStart(at);
        } else if (m_lastLeg) {
            constexpr float kStill = 0.002f;  // metres a frame that count as standing still
            constexpr double kStoppedLong = 0.25;  // game seconds held still that end the walk
            const Vector3 moved = at - m_lastPosition;
            // One frame of real movement resets the time. At 0.02 seconds a frame, 12 still frames
            // make 0.24 and the 13th, at 0.26, ends the walk.
            m_stoppedFor = glm::length(Vector2(moved.x, moved.z)) < kStill ? m_stoppedFor + Time::deltaTime() : 0;
            m_lastPosition = at;
            if (m_stoppedFor >= kStoppedLong) ClearDestination();
        }
    }
    m_input = ReadInput(stick);
    if (Input::GetKeyDown(KeyCode::Space)) Jump();
    if (auto* animator = gameObject().GetComponent<Animator>()) {
        animator->SetFloat("InputMagnitude", glm::length(m_input));
        animator->SetBool("IsGrounded", m_grounded);
    }
    for (const Step& step : Steps()) step(*this);
}

void ThirdPersonController::ProbeGround() {
    const std::int64_t frame = Time::frameCount();
    if (frame == m_probedFrame) return;
    m_probedFrame = frame;
    // From inside her own collider, which the ray does not hit, down to just below the feet.
    RaycastHit hit;
    m_grounded =
        Physics::Raycast(transform().Position() + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), hit, 0.5f + kGroundProbe);
}

void ThirdPersonController::FixedUpdate() {
    // She is a dynamic body that gravity pulls and walls stop; the controller only sets how fast
    // she walks and jumps, and which way she faces.
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body) return;
    Transform& t = transform();
    ProbeGround();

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
    // Only the current player's own object counts; other bodies, and colliders on her child
    // objects, pass through without effect.
    if (!controller || &other.gameObject() != controller->currentPlayer.Get()) return;
    if (auto* body = other.gameObject().GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
    controller->Spawn();
}

// ---- Camera -------------------------------------------------------------------------------

void ThirdPersonCamera::Describe(TypeInfo<ThirdPersonCamera>& t) {
    t.Field("lockCamera", &ThirdPersonCamera::lockCamera);
    t.Field("distance", &ThirdPersonCamera::distance);
    t.Field("height", &ThirdPersonCamera::height);
    t.Field("damping", &ThirdPersonCamera::damping);
    t.Field("recentreSpeed", &ThirdPersonCamera::recentreSpeed);
}

namespace {
constexpr float kHeadHeight = 1.5f;   // what the camera looks at and casts from, above her feet
constexpr float kWallMargin = 0.25f;  // how far in front of a wall the camera stops
constexpr float kTeleport = 4;        // metres in one frame that count as being put elsewhere
constexpr float kMinRecentreSpeed = 0.5f;  // metres a second below which she stands for the camera
}  // namespace

Vector3 ThirdPersonCamera::Wanted(const Vector3& feet) const {
    return feet + m_back * distance + Vector3(0, height, 0);
}

Vector3 ThirdPersonCamera::Unblocked(const Vector3& pivot, const Vector3& wanted) {
    const Vector3 ray = wanted - pivot;
    const float length = glm::length(ray);
    if (length < 1e-4f) return wanted;
    RaycastHit hit;
    if (!Physics::Raycast(pivot, ray, hit, length + kWallMargin)) return wanted;
    return pivot + ray / length * std::max(0.0f, hit.distance - kWallMargin);
}

void ThirdPersonCamera::LateUpdate() {
    if (lockCamera) return;
    const ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
    const GameObject* player = controller ? controller->currentPlayer.Get() : nullptr;
    if (!player || !player->ActiveInHierarchy()) return;
    const Transform& target = player->transform;
    const Vector3 feet = target.Position();
    const Vector3 head = feet + Vector3(0, kHeadHeight, 0);

    if (!m_placed || glm::length(feet - m_feet) > kTeleport) {
        const Vector3 ahead = target.Forward();
        const Vector2 flat(ahead.x, ahead.z);
        const Vector2 back = glm::length(flat) > 1e-4f ? -glm::normalize(flat) : Vector2(0, -1);
        m_back = {back.x, 0, back.y};
        m_position = Wanted(feet);
        m_placed = true;
    } else {
        const float dt = static_cast<float>(Time::deltaTime());
        const Vector3 moved = feet - m_feet;
        const Vector2 step(moved.x, moved.z);
        if (dt > 0 && glm::length(step) > kMinRecentreSpeed * dt) {
            // Walking away from the camera swings it round behind her, the more the straighter
            // she walks away; walking across the view or towards it leaves it facing as it was.
            const Vector2 heading = glm::normalize(step);
            const Vector2 back(m_back.x, m_back.z);
            const float away = -glm::dot(heading, back);
            if (away > 0) {
                const float angle = std::atan2(back.x, back.y);
                const float wanted = std::atan2(-heading.x, -heading.y);
                const float turn = std::remainder(wanted - angle, 2 * glm::pi<float>());
                const float swing = std::clamp(turn, -recentreSpeed * away * dt, recentreSpeed * away * dt);
                m_back = {std::sin(angle + swing), 0, std::cos(angle + swing)};
            }
        }
        m_position += (Wanted(feet) - m_position) * (1 - std::exp(-damping * dt));
    }
    m_feet = feet;
    transform().SetPosition(Unblocked(head, m_position));
    // It aims from where it is going rather than where it glides, so the view turns only when
    // the camera does, not while it catches up with her.
    transform().SetRotation(math::LookRotation(head - Wanted(feet)));
}

KIKO_COMPONENT(Joystick);
KIKO_COMPONENT(HoldToRun);
KIKO_COMPONENT(ThirdPersonGameController);
KIKO_COMPONENT(ThirdPersonController);
KIKO_COMPONENT(ThirdPersonHazard);
KIKO_COMPONENT(ThirdPersonCamera);

}  // namespace kiko
