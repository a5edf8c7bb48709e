#pragma once
// Shared pieces of the physics tests: a behaviour that records the contacts its object receives,
// a walker that moves its transform every frame as a character controller does, and helpers that
// build colliders and bodies in code.

#include "TestEngine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace kiko::test {

/// Records every contact callback of its object: "enter Zone", "exit Zone", "collision Ground",
/// with the other object's position at that moment and copies of the collisions.
class ContactRecorder : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Vector3> otherPositions;
    std::vector<Vector3> ownPositions;
    std::vector<Collision> collisions;
    std::vector<std::string> otherTags;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Note("collision", *collision.collider);
    }

private:
    void Note(const char* what, Collider& other) {
        events.push_back(std::string(what) + " " + other.gameObject().Name());
        otherPositions.push_back(other.transform().Position());
        ownPositions.push_back(transform().Position());
        otherTags.push_back(other.gameObject().Tag());
    }
};

/// Moves its transform by `velocity` × the frame's game time in every Update, as a character
/// controller does; the physics steps, at their own rate, see it move by one or two frames' worth.
class Walker : public Behaviour {
public:
    Vector3 velocity{0, 0, 0};
    void Update() override { transform().Translate(velocity * Time::deltaTime(), false); }
};

/// The same in every FixedUpdate, so each physics step sees the same motion.
class FixedWalker : public Behaviour {
public:
    Vector3 velocity{0, 0, 0};
    void FixedUpdate() override { transform().Translate(velocity * Time::deltaTime(), false); }
};

class PhysicsTest : public EngineTest {
protected:
    GameObject& Object(const std::string& name, Vector3 position) {
        GameObject& o = GameObject::Create(name);
        o.transform.SetPosition(position);
        return o;
    }
    BoxCollider& Box(GameObject& o, Vector3 size, bool trigger = false, Vector3 center = Vector3(0)) {
        auto& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        c.SetCenter(center);
        return c;
    }
    SphereCollider& Sphere(GameObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return c;
    }
    CapsuleCollider& Capsule(GameObject& o, float radius, float height) {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(height);
        return c;
    }
    Rigidbody& Body(GameObject& o, bool kinematic = false) {
        auto& b = o.AddComponent<Rigidbody>();
        b.SetIsKinematic(kinematic);
        return b;
    }
    /// A static floor whose top is at y = 0.
    GameObject& Ground(float halfWidth = 20) {
        GameObject& g = Object("Ground", {0, -0.5f, 0});
        Box(g, {2 * halfWidth, 1, 2 * halfWidth});
        return g;
    }
    /// Runs frames until `n` more physics steps have run.
    void Steps(int n) {
        const std::int64_t target = engine->GetClock().physicsSteps + n;
        while (engine->GetClock().physicsSteps < target) Frames(1);
    }
    /// Error lines captured so far that contain `text`.
    static int Errors(const std::string& text) {
        int n = 0;
        for (const LogEntry& e : Log::Captured())
            if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace kiko::test
