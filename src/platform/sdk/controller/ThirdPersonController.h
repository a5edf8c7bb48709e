#pragma once
// The third-person character controller package: a game controller that spawns the player at its
// spawn point, a player controller that walks by the on-screen joystick or the arrow/WASD keys,
// jumps and stands on the ground, and a follow camera that can be locked.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/nav/NavPath.h"
#include "platform/ui/PointerHandler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kiko {

class ThirdPersonController;

/// The on-screen joystick. Its rectangle is the area a thumb may land in; where one lands, the
/// `ring` (a child image) centres on it and the `knob` (another) follows the drag within `radius`
/// reference pixels, giving an input vector. Released, both go back to where the data put the
/// ring, and the ring shows `restAlpha` of its colour's alpha.
class Joystick : public PointerHandler {
public:
    float radius = 100;
    Ref<GameObject> ring;
    Ref<GameObject> knob;
    float restAlpha = 0.6f;

    static void Describe(TypeInfo<Joystick>& t) {
        t.Field("radius", &Joystick::radius);
        t.Field("ring", &Joystick::ring);
        t.Field("knob", &Joystick::knob);
        t.Field("restAlpha", &Joystick::restAlpha);
    }

    /// The joystick's input, each axis in -1..1 (zero while it is not dragged).
    [[nodiscard]] Vector2 Direction() const { return m_direction; }
    /// Where the ring's centre is on the screen (where the thumb landed while it is held).
    [[nodiscard]] Vector2 Centre() const;
    /// The live joystick of the scene (the one enabled last), or nullptr; constant time.
    [[nodiscard]] static Joystick* Active();

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Point(const Vector2& position);
    /// Puts the ring at `centre` and the knob `offset` from it (both local to the joystick's
    /// rectangle), the ring as bright as `alpha`.
    void Place(Vector2 centre, Vector2 offset, float alpha);
    void Release();
    /// Screen pixels per reference pixel of the joystick's rectangle.
    [[nodiscard]] float Scale() const;
    Vector2 m_direction{0, 0};
    Vector2 m_rest{0, 0};    // the ring's place in the data
    Vector2 m_centre{0, 0};  // the ring's place now, local
    float m_alpha = 1;       // the ring's alpha in the data
};

/// The on-screen run button: while a pointer holds it, the current player runs straight ahead
/// along her heading instead of following the joystick.
class HoldToRun : public PointerHandler {
public:
    static void Describe(TypeInfo<HoldToRun>&) {}

    /// True while a live run button is held.
    [[nodiscard]] static bool Held();

    void OnPointerDown(const PointerEventData&) override { Hold(true); }
    void OnPointerUp(const PointerEventData&) override { Hold(false); }
    void OnDisable() override { Hold(false); }

private:
    void Hold(bool held);
    bool m_held = false;
};

/// The package's game controller: owns the spawn point and the current player.
class ThirdPersonGameController : public Behaviour {
public:
    static inline Ref<ThirdPersonGameController> Instance;

    /// Resource path of the player's template.
    std::string playerPrefab;
    Ref<Transform> spawnPoint;
    Ref<GameObject> currentPlayer;

    static void Describe(TypeInfo<ThirdPersonGameController>& t);

    void Awake() override { Instance = this; }
    /// Activating the controller's object spawns the player (or puts the present one back).
    void OnEnable() override { Spawn(); }

    /// Places the player at the spawn point, creating her from `playerPrefab` when absent.
    void Spawn();
    /// Makes the current player jump (the HUD's jump button).
    void Jump();
};

/// The player controller on the heroine, who is a dynamic rigid body with a capsule. Movement
/// runs in physics steps; the joystick and the keys steer her relative to the shown camera (up
/// walks away from it); input, the animator parameters "InputMagnitude", "MoveSet_ID" and
/// "IsGrounded", and the game's own extensions run every frame. She is steered by the on-screen
/// joystick; the keys and a walk to a destination stand for a finger on it, so while no joystick
/// is on screen (the game hid the HUD to hold her) she takes no input and a walk to a
/// destination ends.
class ThirdPersonController : public Behaviour {
public:
    float moveSpeed = 3;
    float jumpHeight = 1.2f;
    /// Below this height she has fallen off the world and is put back at the spawn point.
    float fallLimit = -20;
    /// The health flag: while set, nothing hurts her.
    bool isImmortal = false;
    /// The move set the locomotion uses, written to "MoveSet_ID" when she starts.
    float moveSetID = 0;

    static void Describe(TypeInfo<ThirdPersonController>& t);

    /// A step that game code adds to every controller's per-frame step.
    using Step = std::function<void(ThirdPersonController&)>;
    static bool AddStep(Step step);

    [[nodiscard]] bool isGrounded() const { return m_grounded; }
    /// How hard she is steered this frame: 0 standing, 1 at full speed.
    [[nodiscard]] float inputMagnitude() const { return glm::length(m_input); }
    /// Jumps when standing on the ground.
    void Jump();
    /// Walks to `target` (as if steered by the joystick) until within `radius` of it, or until no
    /// joystick is on screen: along a path over the navigation mesh where the scene has one, else
    /// in a straight line. A target off the mesh (inside a solid object, say) or one the mesh has
    /// no way to (behind a closed door) is walked to by the nearest point she can reach (one
    /// warning line) and from there straight on until she is stopped, so she touches what stands
    /// there; one with no mesh near it at all leaves her where she is (one warning line) and
    /// returns false. Asked while the mesh is still being built (NavMeshWorld::Pending), she
    /// stands until the frame it is taken in, then goes as above (true meanwhile; a target that
    /// turns out to have no mesh near it then ends the walk with its warning line).
    bool SetDestination(const Vector3& target, float radius = 0.3f);
    [[nodiscard]] bool HasDestination() const { return m_destination.has_value(); }
    void ClearDestination() {
        m_destination.reset();
        m_beyond.reset();
        m_lastLeg = false;
        m_awaiting.reset();
        m_path.Clear();
    }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    /// The keys, the joystick, a held run button or the walk to the destination, as one input
    /// vector; with neither the joystick nor a run button on screen she stands still.
    [[nodiscard]] Vector2 ReadInput(const Joystick* stick) const;
    /// The stick's or the keys' input (x right, y up) as a direction on the ground (x, z), seen
    /// from the camera the brain shows.
    [[nodiscard]] static Vector2 ScreenToGround(const Vector2& input);
    /// Casts for the ground below her feet, once a frame at most (the first physics step's cast
    /// stands for the frame's later steps): whether she stands only gates jumps and the animator.
    void ProbeGround();
    /// Plans the walk to `target` over the mesh there is (SetDestination's second half).
    bool PlanDestination(const Vector3& target);
    void MeshArrived();

    Vector2 m_input{0, 0};
    bool m_grounded = false;
    std::int64_t m_probedFrame = -1;  // the frame of the last ground probe
    bool m_jumpRequested = false;
    std::optional<Vector3> m_destination;
    float m_destinationRadius = 0.3f;
    NavPath m_path;  // the way to m_destination over the mesh; invalid for a straight walk
    std::optional<Vector3> m_beyond;  // an off-mesh target, walked to straight from the path's end
    bool m_lastLeg = false;  // walking straight from the path's end to m_destination
    std::optional<Vector3> m_awaiting;  // the target she stands for until the mesh comes
    bool m_waiterCalled = false;  // a call waits with the navigation world for her
    Vector3 m_lastPosition{0, 0, 0};
    double m_stoppedFor = 0;  // game seconds she has been held still on the straight last leg
};

/// A hazard's volume (on a trigger): the player who runs into it is knocked out of the way and
/// put back at the game controller's spawn point.
class ThirdPersonHazard : public Behaviour {
public:
    static void Describe(TypeInfo<ThirdPersonHazard>&) {}

    void OnTriggerEnter(Collider& other) override;
};

/// The follow camera. It keeps `distance` metres from the current player along the ground and
/// `height` above her feet, glides there with `damping` (per second: how fast it closes the gap)
/// and looks at her head from there. It keeps the way it faces while she walks across the view or towards
/// it (so a key press never turns the view, and walking back does not swing it round), and
/// turns behind her at up to `recentreSpeed` radians a second while she walks away from it. A
/// cast from her head to the camera keeps it out of solid objects: it comes in in front of the
/// first one at once. When it is enabled, or she is put elsewhere (a spawn), it starts again
/// behind her back. While `lockCamera` is set it stays where it is.
class ThirdPersonCamera : public Behaviour {
public:
    bool lockCamera = false;
    float distance = 4;
    float height = 2;
    float damping = 8;
    float recentreSpeed = 1.2f;

    static void Describe(TypeInfo<ThirdPersonCamera>& t);

    void OnEnable() override { m_placed = false; }
    /// Starts again behind her back in the next frame (after a script turned her).
    void Recentre() { m_placed = false; }
    void LateUpdate() override;

private:
    /// Where the camera stands once nothing is in the way, seen from her at `feet`.
    [[nodiscard]] Vector3 Wanted(const Vector3& feet) const;
    /// `wanted` pulled in front of the first solid object between `pivot` and it.
    [[nodiscard]] static Vector3 Unblocked(const Vector3& pivot, const Vector3& wanted);

    bool m_placed = false;
    Vector3 m_back{0, 0, -1};       // unit ground direction from her to where the camera goes
    Vector3 m_feet{0, 0, 0};        // where she stood in the last frame
    Vector3 m_position{0, 0, 0};    // the camera's glide, before the cast pulls it in
};

}  // namespace kiko
