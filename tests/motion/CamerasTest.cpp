// The camera utilities on the shipped orbit rig: Q/E orbiting, C between the presets, the
// turntable while its virtual camera is live, the depth-texture switch, the spinner, the shader
// flash and the frame-rate readout.

#include "../game/GameTest.h"

#include "motion/CameraRotationScript.h"
#include "motion/FPSTest.h"
#include "motion/MoveCamera.h"
#include "motion/RotateObject.h"
#include "motion/SceneViewCamera.h"
#include "motion/textScript.h"
#include "platform/device/Device.h"
#include "platform/input/InputState.h"

namespace kiko {
namespace {

// Runs the camera scripts on an instantiated rig and compares positions, angles and text after a
// set stretch of game time. SetUp creates the rig, lets one frame pass and keeps the MoveCamera
// that the orbit tests read. Key feeds presses into the input service, and the next frames act on
// them. Distance and Offset work out independently where the orbit camera should aim, so the tests
// can check its placement against its own settings.
class Cameras : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rig = &Instantiate(Resources::Load("Cameras/OrbitCameraRig"));
        Frames(1);
        orbit = rig->transform.Find("OrbitCamera")->Owner().GetComponent<MoveCamera>();
        ASSERT_NE(orbit, nullptr);
    }
    // A key stays held until it is sent again with `down` false; nothing releases it between
    // calls.
    void Key(KeyCode key, bool down) {
        if (down)
            engine->Service<InputState>().KeyDown(key);
        else
            engine->Service<InputState>().KeyUp(key);
    }
    // Inside the fixture this name hides the component type, which is why the tests write
    // kiko::Camera.
    Transform& Camera() { return orbit->transform(); }
    float Distance() { return glm::distance(Camera().Position(), orbit->targetObject->Position() + Offset()); }
    Vector3 Offset() {
        // t is 0 at the near preset and 1 at the far one: with distances 8 and 20, a current
        // distance of 14 gives 6 / 12 = 0.5, midway between the two offsets. The two distances
        // must differ, or this divides by zero.
        const float t = (orbit->currDistance - orbit->distanceNear) / (orbit->distanceFar - orbit->distanceNear);
        return orbit->offsetNear + (orbit->offsetFar - orbit->offsetNear) * t;
    }

    GameObject* rig = nullptr;
    MoveCamera* orbit = nullptr;
};

struct OrbitCase {
    bool q, e;
    float yaw;  // change of both presets' yaw after 1 s
};

class Orbiting : public Cameras, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(Orbiting, QAndEOrbitOppositeWaysAndCancelTogether) {
    if (GetParam().q) Key(KeyCode::Q, true);
    if (GetParam().e) Key(KeyCode::E, true);
    Seconds(1);
    // The remainder brings the difference into -180 to 180, so a wrapped angle still compares:
    // from 215 to -95 is -310, which becomes 50. 215 is the yaw both presets start from.
    auto yawChange = [](float from, float to) { return std::remainder(to - from, 360.0f); };
    EXPECT_NEAR(yawChange(215, orbit->rotationFar.y), GetParam().yaw, 1.5f);
    EXPECT_NEAR(yawChange(215, orbit->rotationNear.y), GetParam().yaw, 1.5f);
    // Orbiting must change the yaw alone; the pitch keeps its 30 degrees.
    EXPECT_NEAR(orbit->rotationFar.x, 30, 0.01f);
    // The camera looks at the target from its distance.
    EXPECT_NEAR(Distance(), orbit->currDistance, 1e-3f);
    const Vector3 toTarget = glm::normalize(orbit->targetObject->Position() + Offset() - Camera().Position());
    // The dot product of two unit vectors is 1 only when they point the same way, so this checks
    // the aim without comparing angles.
    EXPECT_NEAR(glm::dot(toTarget, Camera().Forward()), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Keys, Orbiting,
                         ::testing::Values(OrbitCase{true, false, 50}, OrbitCase{false, true, -50},
                                           OrbitCase{true, true, 0}, OrbitCase{false, false, 0}));

TEST_F(Cameras, CGlidesToTheNearPresetAndBackOnTheSecondPress) {
    EXPECT_FLOAT_EQ(orbit->currDistance, 20);
    Key(KeyCode::C, true);
    Seconds(0.5);
    EXPECT_TRUE(orbit->camNear);
    EXPECT_NEAR(orbit->currDistance, 15, 0.25f);  // 10 units per second
    // At 10 units per second another second would go from 15 to 5, but the glide stops at the near
    // distance, so the value is exactly 8.
    Seconds(1);
    EXPECT_FLOAT_EQ(orbit->currDistance, 8);
    // C was held for the whole 1.5 s and switched only once. It has to be up for a frame before
    // the second press counts as new.
    Key(KeyCode::C, false);
    Frames(1);
    Key(KeyCode::C, true);
    Seconds(0.5);
    EXPECT_FALSE(orbit->camNear);
    EXPECT_GT(orbit->currDistance, 8);
    // The way back from 8 to 20 takes 1.2 s, well within the 2 s that have passed since the press.
    Seconds(1.5);
    EXPECT_FLOAT_EQ(orbit->currDistance, 20);
}

TEST_F(Cameras, EqualPresetDistancesKeepTheFarPresetWithoutNaN) {
    GameObject& camera = GameObject::Create("Other");
    // Inactive while it is put together, so that MoveCamera first runs with its target and both
    // distances already set.
    camera.SetActive(false);
    camera.AddComponent<kiko::Camera>();
    MoveCamera& move = camera.AddComponent<MoveCamera>();
    move.targetObject = orbit->targetObject;
    move.distanceNear = move.distanceFar = 12;
    camera.SetActive(true);
    Key(KeyCode::C, true);
    Seconds(0.5);
    const Vector3 p = camera.transform.Position();
    // A division by the zero span between the presets would carry NaN into the position, which
    // this catches before the distance is compared.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(glm::distance(p, move.targetObject->Position()), 12, 1e-3f);
    EXPECT_TRUE(Log::Contains("the near and far distances are both 12"));
}

TEST_F(Cameras, TheTurntableTurnsOnlyWhileItsCameraIsLive) {
    auto* table = rig->transform.Find("Turntable")->Owner().GetComponent<CameraRotationScript>();
    Transform& cam = table->V_cam->transform();
    const Vector3 pivot = table->RotateAround->Position();
    // The yaw of the camera around the pivot, in degrees.
    auto yaw = [&] {
        // Yaw is 0 along +z and 90 along +x. The pivot is copied once, so only the camera's
        // movement changes the result.
        const Vector3 p = cam.Position() - pivot;
        return glm::degrees(std::atan2(p.x, p.z));
    };
    const float radius = glm::length(Vector2(cam.Position().x - pivot.x, cam.Position().z - pivot.z));
    const float start = yaw();
    Seconds(1);  // its camera is the only one, so it is live
    // The turntable turns 20 degrees per second; the remainder keeps the check valid if the yaw
    // passes 180.
    EXPECT_NEAR(std::remainder(yaw() - start, 360.0f), 20, 0.5f);
    EXPECT_NEAR(glm::length(Vector2(cam.Position().x - pivot.x, cam.Position().z - pivot.z)), radius, 1e-3f);
    GameObject& other = GameObject::Create("Other");
    // The higher priority makes this camera the live one. The yaw is sampled before another frame
    // runs, so the exact comparison allows no turning at all after the takeover.
    other.AddComponent<VirtualCamera>().Priority = 50;
    const float held = yaw();
    Seconds(1);
    EXPECT_FLOAT_EQ(yaw(), held);
}

TEST_F(Cameras, SceneViewCameraSwitchesTheDepthTexture) {
    auto* camera = Camera().Owner().GetComponent<kiko::Camera>();
    auto* sceneView = Camera().Owner().GetComponent<SceneViewCamera>();
    EXPECT_EQ(camera->depthTextureMode, kiko::Camera::DepthTextureMode::Depth);
    sceneView->SetEnabled(false);
    EXPECT_EQ(camera->depthTextureMode, kiko::Camera::DepthTextureMode::None);
    sceneView->SetEnabled(true);
    EXPECT_EQ(camera->depthTextureMode, kiko::Camera::DepthTextureMode::Depth);
}

TEST_F(Cameras, RotateObjectSpinsAboutItsOwnUpAxis) {
    GameObject& spinner = GameObject::Create("Spinner");
    spinner.transform.SetRotation(math::Euler({0, 0, 90}));  // its up axis points along -x
    spinner.AddComponent<RotateObject>();
    Seconds(1);
    // Multiplying on the right turns about the spinner's own axis; the opposite order would
    // describe a turn about the world's up axis. The script turns 30 degrees per second.
    EXPECT_NEAR(math::Angle(spinner.transform.Rotation(), math::Euler({0, 0, 90}) * math::Euler({0, 30, 0})), 0, 0.5f);
}

TEST_F(Cameras, TheFlashSwapsTheShaderFor2Seconds) {
    GameObject& heroine = Instantiate(Resources::Load("Characters/Heroine"));
    auto* flash = heroine.GetComponent<textScript>();
    ASSERT_NE(flash, nullptr);
    flash->change();
    EXPECT_TRUE(Log::Contains("rend"));
    EXPECT_EQ(flash->rend->material->shader, "Diffuse");
    Seconds(1.9);
    EXPECT_EQ(flash->rend->material->shader, "Diffuse");
    Seconds(0.2);
    EXPECT_EQ(flash->rend->material->shader, "Standard");
}

// One run: frames per second fed in, game speed, and the text expected. Half speed must still read
// 60.00, so the slowdown may not show in the rate; at speed 0 the text stays empty.
struct RateCase {
    double hz;
    double timeScale;
    const char* text;
};

class FrameRate : public Cameras, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRate, ShowsTheMeanRateOfEachWindow) {
    auto* fps = rig->transform.Find("FPS")->Owner().GetComponent<FPSTest>();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    engine->SetTimeScale(GetParam().timeScale);
    // The second argument is the length of a frame, so 30 Hz runs 45 frames in the 1.5 s.
    engine->RunFor(1.5, 1.0 / GetParam().hz);
    EXPECT_EQ(fps->txt->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRate,
                         ::testing::Values(RateCase{60, 1, "FPS = 60.00"}, RateCase{30, 1, "FPS = 30.00"},
                                           RateCase{60, 0.5, "FPS = 60.00"}, RateCase{60, 0, ""}));

}  // namespace
}  // namespace kiko
