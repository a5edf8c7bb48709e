// Steady physics steps allocate nothing: every allocation of this program, Bullet's included, is
// counted while a scene that has settled keeps running.

#include "CountingAllocator.h"
#include "PhysicsTest.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

namespace kiko::test {
namespace {

// Bullet's own allocator, routed through the counted global one.
void* BulletAllocate(std::size_t size) { return ::operator new(size); }
void BulletFree(void* p) { ::operator delete(p); }

class GroundProbe : public Behaviour {
public:
    int hits = 0;
    void Update() override {
        RaycastHit hit;
        if (Physics::Raycast(transform().Position(), {0, -1, 0}, hit, 3)) ++hits;
    }
};

class Allocations : public PhysicsTest {
protected:
    void SetUp() override {
        btAlignedAllocSetCustom(&BulletAllocate, &BulletFree);
        PhysicsTest::SetUp();
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        btAlignedAllocSetCustom(nullptr, nullptr);
    }
};

TEST_F(Allocations, SteadyStepsAllocateNothing) {
    // Resting and rolling bodies, a trigger everything is inside, and a kinematic heroine walking
    // on the ground who casts a ray down every frame.
    Ground();
    GameObject& zone = Object("Zone", {0, 1, 0});
    Box(zone, {30, 2, 30}, true);
    zone.AddComponent<ContactRecorder>();
    for (int i = 0; i < 3; ++i) {
        GameObject& crate = Object("Crate", {3.0f * static_cast<float>(i), 0.5f, 5});
        Box(crate, {1, 1, 1});
        Body(crate);
    }
    GameObject& ball = Object("Ball", {0, 0.5f, -5});
    Sphere(ball, 0.5f);
    Body(ball).SetVelocity({1, 0, 0});
    GameObject& table = Object("Table", {-4, 0.55f, -5});
    Box(table, {1.2f, 0.1f, 1});
    Box(table, {0.1f, 0.5f, 1}, false, {0.5f, -0.3f, 0});
    Box(table, {0.1f, 0.5f, 1}, false, {-0.5f, -0.3f, 0});
    Body(table);
    GameObject& player = Object("Player", {-8, 1, 0});
    Capsule(player, 0.5f, 2);
    Body(player, true);
    player.AddComponent<Walker>().velocity = {1, 0, 0};
    auto& probe = player.AddComponent<GroundProbe>();
    Seconds(3);  // everything has met everything it will meet

    const int hitsBefore = probe.hits;
    bench::AllocationTally tally;
    {
        const bench::CountAllocations counting(tally);
        Seconds(2);
    }
    EXPECT_EQ(tally.count, 0u);
    EXPECT_EQ(probe.hits - hitsBefore, 120);
}

}  // namespace
}  // namespace kiko::test
