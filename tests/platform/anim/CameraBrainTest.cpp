// The camera brain: which virtual camera is live as cameras come, go and change priority; a
// camera with a Follow target keeps its offset from it.

#include "platform/anim/CameraBrain.h"

#include "TestEngine.h"

namespace kiko {
namespace {

// Builds small scenes of virtual cameras and checks which one a CameraBrain reports as live, and
// where a following camera ends up. Camera creates an object with a prioritised camera, and Live
// turns the brain's answer into a name, "none" when there is no live camera. The first two tests
// change priorities and enabled or active states and ask again after each step. The last two run
// frames to move a camera, and load a whole rig from a template.
class Cameras : public test::EngineTest {
protected:
    static VirtualCamera& Camera(const char* name, int priority) {
        auto& camera = GameObject::Create(name).AddComponent<VirtualCamera>();
        camera.Priority = priority;
        return camera;
    }
    static const char* Live(const CameraBrain& brain) {
        const VirtualCamera* camera = brain.ActiveVirtualCamera();
        return camera ? camera->gameObject().Name().c_str() : "none";
    }
};

TEST_F(Cameras, HighestPriorityWinsAndTiesGoToTheMostRecentlyEnabled) {
    auto& brain = GameObject::Create("Brain").AddComponent<CameraBrain>();
    EXPECT_STREQ(Live(brain), "none");
    VirtualCamera& first = Camera("First", 10);
    VirtualCamera& second = Camera("Second", 10);
    // Low is enabled last but has the lowest priority, so being recent only counts between equals.
    VirtualCamera& low = Camera("Low", 5);
    EXPECT_STREQ(Live(brain), "Second");
    EXPECT_TRUE(brain.IsLive(second));
    EXPECT_FALSE(brain.IsLive(first));

    // Priority is a plain field and no frame runs here, so the brain must see the new value at the
    // next query: 11 beats the two cameras at 10.
    low.Priority = 11;
    EXPECT_STREQ(Live(brain), "Low");
    low.Priority = 5;
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_STREQ(Live(brain), "First");
    // Toggling the object counts as enabling just as toggling the component does.
    second.gameObject().SetActive(false);
    second.gameObject().SetActive(true);
    EXPECT_STREQ(Live(brain), "Second");
}

TEST_F(Cameras, TheBrainSwitchesWhenTheLiveCameraGoes) {
    auto& brain = GameObject::Create("Brain").AddComponent<CameraBrain>();
    Camera("Wide", 10);
    VirtualCamera& wolf = Camera("Wolfcam", 20);
    VirtualCamera& close = Camera("Close", 15);
    EXPECT_STREQ(Live(brain), "Wolfcam");
    wolf.gameObject().SetActive(false);
    EXPECT_STREQ(Live(brain), "Close");
    Destroy(close.gameObject());
    Frames(1);
    EXPECT_STREQ(Live(brain), "Wide");
    wolf.gameObject().SetActive(true);
    EXPECT_STREQ(Live(brain), "Wolfcam");

    // An inactive brain has no live camera, even though Wolfcam is still active with the highest
    // priority.
    brain.gameObject().SetActive(false);
    EXPECT_STREQ(Live(brain), "none");
    EXPECT_FALSE(brain.IsLive(wolf));
    brain.gameObject().SetActive(true);
    EXPECT_TRUE(brain.IsLive(wolf));
}

TEST_F(Cameras, AFollowingCameraKeepsItsOffsetInTheTargetsHeading) {
    VirtualCamera& camera = Camera("Close", 10);
    GameObject& target = GameObject::Create("Target");
    target.transform.SetPosition({5, 0, 5});
    target.transform.SetEulerAngles({30, 90, 0});  // only the heading turns the offset
    camera.followOffset = {0, 2, -3};
    Frames(1);
    EXPECT_EQ(camera.transform().Position(), Vector3(0, 0, 0)) << "no target, no move";
    camera.Follow = &target.transform;
    Frames(1);
    // A heading of 90 turns the offset (0, 2, -3) into (-3, 2, 0), and adding the target's (5, 0,
    // 5) gives (2, 2, 5). If the pitch of 30 were applied too, y would differ from 2.
    const Vector3 at = camera.transform().Position();
    EXPECT_NEAR(at.x, 2, 1e-4f);
    EXPECT_NEAR(at.y, 2, 1e-4f);
    EXPECT_NEAR(at.z, 5, 1e-4f);
}

TEST_F(Cameras, TemplatesSetTheCameraFields) {
    assets.Write("Resources/Rig.json", R"({
      "components": [ { "type": "CameraBrain" } ],
      "children": [ { "name": "Cam", "components": [
                        { "type": "VirtualCamera", "Priority": 3, "Follow": ".", "LookAt": "Target" } ] },
                    { "name": "Target" } ] })");
    const GameObject* prototype = Resources::Load("Rig");
    ASSERT_NE(prototype, nullptr);
    GameObject& rig = Instantiate(*prototype);
    auto* camera = rig.transform.Find("Cam")->Owner().GetComponent<VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Priority, 3);
    // Follow "." is the rig's root and "Target" is a child of that root, so paths start at the
    // root and not at Cam. Both must point into the clone, not the prototype.
    EXPECT_EQ(camera->Follow, &rig.transform);
    EXPECT_EQ(camera->LookAt, rig.transform.Find("Target"));
    EXPECT_TRUE(rig.GetComponent<CameraBrain>()->IsLive(*camera));
}

}  // namespace
}  // namespace kiko
