// The same scene played twice gives the same transcript, line for line: nothing in the order of
// steps or callbacks depends on addresses or on an earlier engine.

#include "PhysicsTest.h"

#include <fmt/format.h>

namespace kiko::test {
namespace {

// A scene is written down as text while it plays, and two playings are compared as strings.
// Recorders on the objects append their callbacks, with frame number and contact data, to one
// shared string, and after every second the pose of each object is added. Since all of them write
// to the same string, a change in callback order shows up just as a change in numbers does.
class Transcript : public Behaviour {
public:
    // Not owned: it points at the local string in Play and has to be set before the first callback
    // arrives.
    std::string* out = nullptr;
    void OnTriggerEnter(Collider& other) override { Line("enter", other); }
    void OnTriggerExit(Collider& other) override { Line("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Line("collision", *c.collider);
        for (const ContactPoint& p : c.contacts)
            *out += fmt::format("  at ({:.5f}, {:.5f}, {:.5f}) n ({:.4f}, {:.4f}, {:.4f})\n", p.point.x, p.point.y,
                                p.point.z, p.normal.x, p.normal.y, p.normal.z);
    }

private:
    void Line(const char* what, Collider& other) {
        *out += fmt::format("{} {} {} {}\n", Time::frameCount(), gameObject().Name(), what, other.gameObject().Name());
    }
};

class Determinism : public PhysicsTest {
protected:
    std::string Play() {
        std::string out;
        auto log = [&out](GameObject& o) { o.AddComponent<Transcript>().out = &out; };
        log(Ground(6));
        GameObject& zone = Object("Zone", {0, 0.5f, 2});
        Box(zone, {3, 1, 1}, true);
        log(zone);
        for (int i = 0; i < 6; ++i) {
            // Crate 4, for example, starts at x = 0.3 × 1 - 0.3 = 0, y = 1 + 4.4 = 5.4 and z =
            // 0.4.
            GameObject& crate = Object(fmt::format("Crate{}", i), {0.3f * static_cast<float>(i % 3) - 0.3f,
                                                                     1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
            crate.transform.SetEulerAngles({7.0f * static_cast<float>(i), 11.0f * static_cast<float>(i), 0});
            if (i % 2 == 0)
                Box(crate, {0.8f, 0.8f, 0.8f});
            else
                Sphere(crate, 0.4f);
            Body(crate);
            log(crate);
        }
        GameObject& pusher = Object("Pusher", {-4, 0.6f, 1});
        Capsule(pusher, 0.4f, 1.2f);
        Body(pusher, true);
        // Four seconds at 2 m/s take the pusher from x = -4 to 4, through the place where the
        // crates come down.
        pusher.AddComponent<Walker>().velocity = {2, 0, 0};
        log(pusher);
        for (int second = 0; second < 4; ++second) {
            Seconds(1);
            engine->ForEachObject([&out](GameObject& o) {
                const Vector3 p = o.transform.Position();
                const Vector3 e = o.transform.EulerAngles();
                out += fmt::format("{} ({:.5f}, {:.5f}, {:.5f}) ({:.3f}, {:.3f}, {:.3f})\n", o.Name(), p.x, p.y, p.z, e.x,
                                   e.y, e.z);
                // True asks for the next object, so the whole scene is written.
                return true;
            });
        }
        return out;
    }
};

TEST_F(Determinism, ReplayingASceneGivesTheSameTranscript) {
    const std::string first = Play();
    // The second run gets a new engine, so anything left over from the first would show as a
    // difference.
    StartEngine();
    const std::string second = Play();
    // Two transcripts without any contacts would match and prove little.
    EXPECT_NE(first.find("collision"), std::string::npos);
    EXPECT_NE(first.find("enter"), std::string::npos);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace kiko::test
