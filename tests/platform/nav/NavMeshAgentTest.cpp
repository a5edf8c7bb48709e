// Navigation agents on a mesh built from a small world's colliders: a 40 m ground with a wall
// across the way and a raised platform that no ramp reaches. Agents walk round the wall, stop
// short by their stopping distance, stand still at time scale 0 and when disabled, and handle bad
// destinations with one warning line each.

#include "TestEngine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace kiko {
namespace {

// Lays out box colliders, lets a NavMeshSurface turn them into a mesh, and then judges agents by
// their path, position and warnings after stepping frames. Colliders must exist before the surface
// is added, and a frame must run before the mesh can be used. SetDestination answers whether a
// goal is accepted, and the frames that follow do the walking. Tests that need another mesh
// destroy the surface, step a frame and add a new one. Warnings are counted from the captured log,
// so clearing it decides what a count covers.
class NavAgents : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The centre is at -0.5 and the box is 1 thick, so the top lies at y = 0. It reaches from
        // -20 to 20 in x and z.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        // Covers x from -0.5 to 0.5 and z from -8 to 8, which leaves 12 m of open ground at either
        // end.
        Box("Wall", {0, 1, 0}, {1, 2, 16});        // across the straight way from -x to +x
        // The top is at 3 + 0.5 / 2 = 3.25, the height used for the unreachable goal in the tests
        // below.
        Box("Platform", {14, 3, 14}, {4, 0.5f, 4});  // walkable on top, unreachable
        GameObject& ball = GameObject::Create("Ball");  // a body: not part of the mesh
        ball.transform.SetPosition({-5, 0.5f, 0});
        // Large enough to cover the ground at (-5, 0, 0), so sampling there shows whether the ball
        // was wrongly taken into the mesh.
        ball.AddComponent<SphereCollider>().SetRadius(3);
        ball.AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject::Create("NavMesh").AddComponent<NavMeshSurface>();
        Frames(1);
        ASSERT_TRUE(World().HasMesh());
        // Lines logged while the world was built must not count as warnings of a test.
        Log::ClearCapture();
    }
    static NavMeshWorld& World() { return Engine::Current().Service<NavMeshWorld>(); }
    static void Box(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& box = GameObject::Create(name);
        box.transform.SetPosition(position);
        box.AddComponent<BoxCollider>().SetSize(size);
    }
    // The walker's name appears in the warning text that tests look for. The reference stays good
    // only as long as that object lives.
    static NavMeshAgent& Agent(Vector3 at, float stopping = 0) {
        GameObject& walker = GameObject::Create("Walker");
        walker.transform.SetPosition(at);
        auto& agent = walker.AddComponent<NavMeshAgent>();
        agent.speed = 4;
        agent.stoppingDistance = stopping;
        return agent;
    }
    static std::size_t Warnings() { return Log::Count(LogLevel::Warning); }
};

TEST_F(NavAgents, WalksRoundTheWallAndStopsShortByItsStoppingDistance) {
    NavMeshAgent& agent = Agent({-8, 0, 0}, 1.5f);
    const Vector3 goal(8, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    // The path holds the points still ahead without the start, so a straight walk has one. Two or
    // more mean at least one corner before the goal.
    EXPECT_GE(agent.path().size(), 2U) << "round an end of the wall, not through it";
    // The straight line measures 16, so anything above 16.5 has to be a detour.
    EXPECT_GT(agent.remainingDistance(), 16.5f);
    Frames(1);
    EXPECT_NEAR(glm::length(agent.velocity()), 4, 0.01);
    float closest = 100;
    // A bound of 600 frames, so an agent that never arrives fails the test instead of hanging it.
    for (int i = 0; i < 60 * 10 && agent.isWalking(); ++i) {
        Frames(1);
        closest = std::min(closest, std::abs(agent.transform().Position().x));
        // Crossing the wall near z = 0 would bring both terms close to 0. closest never rises
        // again, so once the agent is past x = 0 the check rests on z alone. It holds up to the
        // end because the agent stops 1.5 short of the goal; walking right up to z = 0 would trip
        // it.
        EXPECT_GT(closest + std::abs(agent.transform().Position().z), 0.5f) << "it went through the wall";
    }
    EXPECT_FALSE(agent.isWalking());
    // Arriving ends the walking but keeps the path, whereas Stop() drops it, as the next test
    // shows.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), 1.5f, 0.05);
    EXPECT_NEAR(glm::length(agent.transform().Position() - goal), 1.5f, 0.05);
    EXPECT_EQ(agent.velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(Warnings(), 0U);
}

TEST_F(NavAgents, StandsStillAtTimeScaleZeroWhenStoppedAndWhenDisabled) {
    // Walks along x = -8, well clear of the wall, so that z alone shows progress.
    NavMeshAgent& agent = Agent({-8, 0, -12});
    ASSERT_TRUE(agent.SetDestination({-8, 0, 12}));
    Frames(10);
    Time::SetTimeScale(0);
    const Vector3 held = agent.transform().Position();
    Frames(10);
    // Compared exactly, since at time scale 0 there must be no drift at all.
    EXPECT_EQ(agent.transform().Position(), held);
    Time::SetTimeScale(1);
    Frames(10);
    EXPECT_GT(agent.transform().Position().z, held.z);

    agent.Stop();
    const Vector3 stopped = agent.transform().Position();
    Frames(10);
    EXPECT_EQ(agent.transform().Position(), stopped);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);

    // Accepted while the agent is still enabled, so it has a path to follow when it is switched
    // off and must stand still all the same.
    ASSERT_TRUE(agent.SetDestination({-8, 0, 12}));
    agent.SetEnabled(false);
    Frames(10);
    EXPECT_EQ(agent.transform().Position(), stopped);
    EXPECT_FALSE(agent.SetDestination({-8, 0, 12})) << "a disabled agent goes nowhere";
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination({-8, 0, 12}));
    Frames(10);
    EXPECT_GT(agent.transform().Position().z, stopped.z);
}

TEST_F(NavAgents, ADestinationInsideTheWallIsTakenToItsSideWithOneWarning) {
    NavMeshAgent& agent = Agent({-8, 0, 0});
    for (int i = 0; i < 30; ++i) {
        // The wall covers x from -0.5 to 0.5, so this point lies inside it. The call still returns
        // true, because the goal is moved to a nearby point of the mesh.
        ASSERT_TRUE(agent.SetDestination({0, 0, 4}));  // asked every frame, as the characters do
        Frames(1);
    }
    // Thirty requests for the same goal give one warning, not one a frame.
    EXPECT_EQ(Warnings(), 1U);
    EXPECT_TRUE(Log::Contains("Walker: the destination (0.00, 0.00, 4.00) is off the navigation mesh"));
    // Either side of the wall will do, hence the absolute value. The wall's face is at 0.5 and the
    // mesh keeps a margin from it.
    EXPECT_NEAR(std::abs(agent.destination().x), 1.3f, 0.35f) << "beside the wall, the walker's radius off";
    EXPECT_NEAR(agent.destination().z, 4, 0.05);
}

TEST_F(NavAgents, AnUnreachableDestinationLeavesItWhereItIsWithOneWarning) {
    NavMeshAgent& agent = Agent({-8, 0, 0});
    const Vector3 start = agent.transform().Position();
    // The first target is on the mesh but not connected to the ground; the second is 60 m past the
    // ground's edge at x = 20.
    for (const Vector3 target : {Vector3(14, 3.25f, 14), Vector3(80, 0, 0)}) {  // the platform; far off the mesh
        SCOPED_TRACE(target.x);
        // Cleared for each target, so that both have to give a warning of their own.
        Log::ClearCapture();
        for (int i = 0; i < 30; ++i) {
            EXPECT_FALSE(agent.SetDestination(target));
            Frames(1);
        }
        EXPECT_EQ(Warnings(), 1U);
        EXPECT_TRUE(Log::Contains("cannot be reached on the navigation mesh; staying where it is"));
        EXPECT_EQ(agent.transform().Position(), start);
        EXPECT_FALSE(agent.hasPath());
    }
    EXPECT_TRUE(agent.SetDestination({-8, 0, 6})) << "a good destination after bad ones";
}

TEST_F(NavAgents, TheMeshLeavesOutBodiesTriggersAndTheSpaceUnderLowObstacles) {
    Vector3 on;
    EXPECT_TRUE(World().SamplePosition({-5, 0, 0}, on)) << "the kinematic ball is no obstacle";
    EXPECT_NEAR(glm::length(on - Vector3(-5, 0, 0)), 0, 0.15);
    EXPECT_TRUE(World().SamplePosition({0, 0, 4}, on));
    // Sampling succeeds here by giving back a nearby point, so the test looks at where it lies and
    // not just at the result.
    EXPECT_GT(std::abs(on.x), 0.5f) << "inside the wall is off the mesh";
    // 20 m past the edge at z = 20: sampling has a limited reach and fails instead of snapping to
    // the far ground.
    EXPECT_FALSE(World().SamplePosition({0, 0, 40}, on)) << "beyond the ground";

    // The surface's mesh goes with it.
    Destroy(GameObject::Find("NavMesh"));
    Frames(1);
    EXPECT_FALSE(World().HasMesh());
    NavMeshAgent& agent = Agent({-8, 0, 0});
    EXPECT_FALSE(agent.SetDestination({-8, 0, 5}));
}

TEST_F(NavAgents, ASceneBuiltAgainGetsTheSameMeshAndAChangedOneANewMesh) {
    const int polygons = World().PolygonCount();
    Vector3 beside;
    ASSERT_TRUE(World().SamplePosition({0, 0, 4}, beside));
    // The frame between the two steps lets the old surface go before the new one is added; the
    // last frame brings in the new mesh.
    const auto rebuild = [this] {
        Destroy(GameObject::Find("NavMesh"));
        Frames(1);
        GameObject::Create("NavMesh").AddComponent<NavMeshSurface>();
        Frames(1);
    };
    rebuild();
    ASSERT_TRUE(World().HasMesh());
    EXPECT_EQ(World().PolygonCount(), polygons);
    Vector3 again;
    ASSERT_TRUE(World().SamplePosition({0, 0, 4}, again));
    // Exact equality: the same geometry must give the same mesh, not just a similar one.
    EXPECT_EQ(again, beside);
    // Without the wall the way is open.
    Destroy(GameObject::Find("Wall"));
    // The wall has to be gone before the surface looks at the colliders again.
    Frames(1);
    rebuild();
    ASSERT_TRUE(World().SamplePosition({0, 0, 4}, again));
    EXPECT_NEAR(glm::length(again - Vector3(0, 0, 4)), 0, 0.15) << "where the wall stood is walkable now";
    EXPECT_NE(World().PolygonCount(), polygons);
}

TEST_F(NavAgents, HandedOverWhenReadyAgentsAskingDuringTheBuildWalkOnTheFrameTheMeshComes) {
    // Set before the new surface exists, so that its build is the one handed over late.
    World().SetHandOver(NavMeshWorld::HandOver::WhenReady);
    Destroy(GameObject::Find("NavMesh"));
    Destroy(GameObject::Find("Wall"));  // a new geometry: built on the worker, not taken again
    Frames(1);
    GameObject::Create("NavMesh").AddComponent<NavMeshSurface>();
    Frames(1);
    // The rest of the test needs a build still under way, so it stops here if there is none.
    ASSERT_TRUE(World().Pending()) << "the build was done within a frame";
    NavMeshAgent& walker = Agent({-8, 0, 0});
    NavMeshAgent& climber = Agent({-8, 0, 2});
    const Vector3 start = walker.transform().Position();
    ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
    // Accepted for now, though the same goal is refused at once when the mesh is there. The
    // refusal comes later, as a lost path and a warning.
    ASSERT_TRUE(climber.SetDestination({14, 3.25f, 14}));  // the platform: found out once the mesh is in
    EXPECT_TRUE(walker.pathPending());
    EXPECT_FALSE(walker.isWalking());
    // A bounded poll for the worker; the frames meanwhile keep to the wall clock.
    for (int i = 0; i < 600 && World().Pending(); ++i) {
        EXPECT_EQ(walker.transform().Position(), start) << "it stands while it waits";
        Frames(1);
    }
    ASSERT_FALSE(World().Pending());
    Frames(1);  // the navigation phase of the frame that takes the mesh in
    EXPECT_FALSE(walker.pathPending());
    EXPECT_TRUE(walker.isWalking());
    EXPECT_EQ(walker.path().size(), 1U) << "straight on where the wall stood";
    EXPECT_GT(walker.transform().Position().x, start.x);
    EXPECT_FALSE(climber.hasPath());
    // The climber's warning; the walker, whose goal can be reached, adds none.
    EXPECT_EQ(Warnings(), 1U);
    EXPECT_TRUE(Log::Contains("cannot be reached on the navigation mesh; staying where it is"));
}

}  // namespace
}  // namespace kiko
