// What a frame shows of a model: each part where its bone stands, following the bone when a clip
// or a spring turns it, in the colour of the slot its outfit gives it, and not at all when the
// outfit leaves its slot unset.

#include "TestEngine.h"

#include "platform/anim/Animator.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/Snapshot.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace kiko {
namespace {

class ModelSnapshot : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("Textures/Plain.json", R"({ "color": [0, 0, 1, 1], "hair": [0.5, 0.3, 0.1, 1] })");
        assets.Write("Materials/Cloth.json", R"({ "color": [1, 1, 1, 1], "mainTexture": "Textures/Plain" })");
        assets.Write("Models/Doll.json", R"({ "parts": [
            { "bone": "Arm", "shape": "Capsule", "size": [0.1, 0.5, 0.1], "position": [0, -0.25, 0], "material": "Materials/Cloth", "slot": "hair" },
            { "bone": "Arm", "shape": "Cone", "position": [0, 0.2, 0], "material": "Materials/Cloth", "slot": "skirt" } ] })");
        assets.Write("Resources/Doll.json", R"({ "name": "Doll", "position": [2, 0, 0], "children": [
            { "name": "Arm", "position": [0, 1.5, 0] } ],
            "components": [ { "type": "MeshRenderer", "model": "Models/Doll" } ] })");
    }

    // The drawn parts of the doll's model.
    std::vector<window::Shape> Parts() {
        snapshot.Read(*engine, engine->Service<EventSystem>());
        std::vector<window::Shape> parts;
        for (const window::Shape& shape : snapshot.shapes)
            if (shape.source) parts.push_back(shape);
        return parts;
    }

    window::Snapshot snapshot;
};

Vector3 Placed(const glm::mat4& m) { return Vector3(m[3]); }

TEST_F(ModelSnapshot, APartFollowsItsBoneInTheColourOfItsSlot) {
    GameObject& doll = Instantiate(Resources::Load("Doll"));
    std::vector<window::Shape> parts = Parts();
    ASSERT_EQ(parts.size(), 1u) << "the skirt's slot is not worn";
    EXPECT_EQ(parts[0].part, 0u);
    EXPECT_EQ(parts[0].color, (Color{0.5f, 0.3f, 0.1f, 1}));
    const Vector3 hanging = Placed(parts[0].model);
    EXPECT_NEAR(glm::distance(hanging, Vector3(2, 1.25f, 0)), 0, 1e-5f);

    // The arm raised sideways: the part swings out from the shoulder.
    doll.transform.Find("Arm")->SetLocalRotation(math::Euler({0, 0, 90}));
    parts = Parts();
    ASSERT_EQ(parts.size(), 1u);
    const Vector3 raised = Placed(parts[0].model);
    EXPECT_NEAR(raised.y, 1.5f, 1e-5f);
    EXPECT_NEAR(std::abs(raised.x - 2), 0.25f, 1e-5f);
}

TEST_F(ModelSnapshot, AClipTurningTheBoneMovesItsPart) {
    assets.Write("Animators/Doll.json", R"({ "clips": [ { "name": "Raise", "length": 1, "curves": [
        { "path": "Arm", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 0, 90] } ] } ] } ],
        "states": [ { "name": "Raise", "clip": "Raise" } ] })");
    assets.Write("Resources/AnimatedDoll.json", R"({ "name": "Doll", "position": [2, 0, 0], "children": [
        { "name": "Arm", "position": [0, 1.5, 0] } ],
        "components": [ { "type": "MeshRenderer", "model": "Models/Doll" },
                        { "type": "Animator", "runtimeAnimatorController": "Animators/Doll" } ] })");
    Instantiate(Resources::Load("AnimatedDoll"));
    Frames(90);  // past the clip's end: the arm held raised
    const std::vector<window::Shape> parts = Parts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(glm::distance(Placed(parts[0].model), Vector3(2.25f, 1.5f, 0)), 0, 1e-4f);
}

}  // namespace
}  // namespace kiko
