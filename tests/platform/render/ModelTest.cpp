// Models: a renderer that names a model finds the bones of its parts under its skeleton, and a
// model that names a bone, shape or material that is not there is bad data naming the file and
// the JSON path.

#include "TestEngine.h"
#include "platform/render/MeshRenderer.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Supplies what the models refer to: one valid material, Cloth, and a Rig template with the bones
// Hips and Hips/Head. A test then writes only its model and a character that wears it.
class Models : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("Materials/Cloth.json", R"({ "color": [1, 0, 0, 1] })");
        assets.Write("Resources/Rig.json", R"({ "name": "Rig", "children": [
            { "name": "Hips", "position": [0, 1, 0], "children": [ { "name": "Head", "position": [0, 0.7, 0] } ] } ] })");
    }
    // A character whose renderer on "Body" draws `model` on the bones under "Rig".
    void WriteCharacter(const std::string& name, const std::string& model) {
        // Both arguments are pasted into the JSON unescaped, so they must not contain quotes or
        // backslashes. The order of the children matters: Rig is child 0 and Body child 1, which
        // is where the path /children/1/components/0/model in an expected error comes from.
        assets.Write("Resources/" + name + ".json", R"({ "name": ")" + name + R"(", "children": [
            { "template": "Rig" },
            { "name": "Body", "components": [ { "type": "MeshRenderer", "model": ")" + model + R"(", "skeleton": "Rig" } ] } ] })");
    }
};

TEST_F(Models, ARendererFindsEachPartsBoneUnderItsSkeleton) {
    // Bone paths are relative to the skeleton and do not include its name. With the skeleton
    // "Rig", "Hips/Head" means Rig/Hips/Head and the empty path means Rig itself.
    assets.Write("Models/Doll.json", R"({ "parts": [
        { "bone": "Hips/Head", "shape": "Sphere", "size": [0.3, 0.3, 0.3], "material": "Materials/Cloth", "slot": "skin" },
        { "bone": "", "shape": "Lathe", "profile": [[0, 0], [1, 0.5], [0, 1]], "material": "Materials/Cloth" } ] })");
    WriteCharacter("Doll", "Models/Doll");
    GameObject& doll = Instantiate(Resources::Load("Doll"));
    const auto* renderer = doll.transform.Find("Body")->Owner().GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->model);
    EXPECT_EQ(renderer->model->parts[0].shape, ModelPart::Shape::Sphere);
    EXPECT_EQ(renderer->model->parts[0].slot, Texture::Slot::skin);
    // The bones are compared by address with transforms found under this instance, so a bone that
    // still pointed into the template would not pass.
    EXPECT_EQ(renderer->Bone(0), doll.transform.Find("Rig/Hips/Head"));
    EXPECT_EQ(renderer->Bone(1), doll.transform.Find("Rig"));
    // There are two parts, so index 2 is one past the end and gives null.
    EXPECT_EQ(renderer->Bone(2), nullptr);
}

TEST_F(Models, UnknownBonesShapesAndMaterialsAreBadData) {
    // Every model has a single fault. In the first, part 0 is valid so that the path must say
    // /parts/1. A missing bone shows only against a skeleton, so that error starts at the
    // character's renderer and then goes on into the model file; the other faults are expected
    // with a path inside the model alone.
    const struct {
        const char* model;
        const char* message;
    } cases[] = {
        {R"({ "parts": [ { "bone": "Hips", "material": "Materials/Cloth" }, { "bone": "Hips/Tail", "material": "Materials/Cloth" } ] })",
         R"(Case0.json: /children/1/components/0/model: Models/Case0.json: /parts/1/bone: no bone "Hips/Tail" under "Rig")"},
        {R"({ "parts": [ { "bone": "Hips", "shape": "Torus", "material": "Materials/Cloth" } ] })",
         R"(Case1.json: /parts/0/shape: expected one of)"},
        {R"({ "parts": [ { "bone": "Hips", "material": "Materials/Velvet" } ] })",
         R"(Case2.json: /parts/0/material: expected an asset path (no such asset), found "Materials/Velvet")"},
        {R"({ "parts": [ { "bone": "Hips", "material": "Materials/Cloth", "slot": "cape" } ] })",
         R"(Case3.json: /parts/0/slot: expected one of)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The expected messages spell out these numbers, so a case inserted in the middle shifts
        // the names of all that follow it.
        const std::string name = "Case" + std::to_string(n++);
        // Model and character share the name but live in different folders. The model is written
        // first, as loading the character reads it.
        assets.Write("Models/" + name + ".json", c.model);
        WriteCharacter(name, "Models/" + name);
        EXPECT_EQ(Resources::Load(name), nullptr) << c.model;
        ASSERT_FALSE(engine->DataErrors().empty());
        EXPECT_THAT(engine->DataErrors().back(), HasSubstr(c.message));
    }
}

TEST_F(Models, AnOutfitWearsTheColourOfEachSlotItSets) {
    // The key "color" fills the main slot, and the other slots go by their own names. Skirt is
    // left out on purpose: its alpha of 0 is what marks a slot as not worn.
    assets.Write("Textures/Dress.json", R"({ "color": [0, 0, 1, 1], "hair": [0.5, 0.3, 0.1, 1] })");
    const Texture& dress = *Asset<Texture>::Load("Textures/Dress");
    EXPECT_EQ(dress.Of(Texture::Slot::main), (Color{0, 0, 1, 1}));
    EXPECT_EQ(dress.Of(Texture::Slot::hair), (Color{0.5f, 0.3f, 0.1f, 1}));
    EXPECT_EQ(dress.Of(Texture::Slot::skirt).a, 0) << "a slot it leaves out is not worn";
}

}  // namespace
}  // namespace kiko
