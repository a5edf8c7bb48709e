// Materials are shared: a renderer read from a template names its material, and a change made
// through one renderer's material shows on every renderer that names it. Colours come from the
// palette by name; a name it lacks, like a world piece's unknown shape or material, is bad data.

#include "TestEngine.h"
#include "platform/render/MeshRenderer.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Each test writes its own JSON files through `assets` and then loads them by path without the
// extension, so "Materials/Cloth" is read from Materials/Cloth.json.
class Materials : public test::EngineTest {};

TEST_F(Materials, RenderersShareTheMaterialTheyName) {
    assets.Write("Textures/Blue.json", R"({ "color": [0, 0, 1, 1], "image": "Textures/Blue.png" })");
    assets.Write("Materials/Cloth.json", R"({ "color": [1, 0, 0, 1] })");
    // Child A sets mesh and size, while B gives only a material. That leaves B to show the default
    // mesh, which is expected to be Box.
    assets.Write("Resources/Pair.json", R"({ "name": "Pair", "children": [
        { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "size": [2, 2, 2], "material": "Materials/Cloth" } ] },
        { "name": "B", "components": [ { "type": "MeshRenderer", "material": "Materials/Cloth" } ] } ] })");
    GameObject& pair = Instantiate(Resources::Load("Pair"));
    auto* a = pair.transform.Find("A")->Owner().GetComponent<MeshRenderer>();
    auto* b = pair.transform.Find("B")->Owner().GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mesh, MeshRenderer::Mesh::Sphere);
    EXPECT_EQ(a->size, Vector3(2, 2, 2));
    EXPECT_EQ(b->mesh, MeshRenderer::Mesh::Box);
    EXPECT_EQ(a->material->color, (Color{1, 0, 0, 1}));

    // The edit goes in through `a` and is read back through `b`. Reading `a` again would prove
    // nothing, since it would show the change even if each renderer held its own copy.
    Material::Edit(a->material).mainTexture = Asset<Texture>::Load("Textures/Blue");
    ASSERT_TRUE(b->material->mainTexture);
    EXPECT_EQ(b->material->mainTexture->image, "Textures/Blue.png");
}

TEST_F(Materials, AColourNamedFromThePaletteIsThePalettesAndAnUnknownNameIsBadData) {
    // Palette entries have three numbers, and the alpha is filled in as 1: [0.3, 0.5, 0.2] is
    // expected as {0.3, 0.5, 0.2, 1}.
    assets.Write("Models/Palette.json", R"({ "colors": { "Moss": [0.3, 0.5, 0.2] } })");
    assets.Write("Materials/Moss.json", R"({ "color": "Moss" })");
    assets.Write("Materials/Velvet.json", R"({ "color": "Velvet" })");
    assets.Write("Resources/Patch.json", R"({ "name": "Patch", "components": [
        { "type": "MeshRenderer", "model": "Models/Patch" } ] })");
    // The first part is valid and the second reaches the bad colour through a chain: Patch
    // template, Patch model, Velvet material, colour name. The whole template is refused for it,
    // yet the error names the innermost file, Velvet.json, where the data has to be corrected.
    assets.Write("Models/Patch.json", R"({ "parts": [ { "shape": "Box", "material": "Materials/Moss" },
        { "shape": "Cone", "material": "Materials/Velvet" } ] })");
    EXPECT_EQ(Asset<Material>::Load("Materials/Moss")->color, (Color{0.3f, 0.5f, 0.2f, 1}));
    EXPECT_EQ(Resources::Load("Patch"), nullptr);
    // Fatal on failure, because back() on an empty list is undefined.
    ASSERT_FALSE(engine->DataErrors().empty());
    EXPECT_THAT(engine->DataErrors().back(),
                HasSubstr(R"(Velvet.json: /color: expected a colour of the palette Models/Palette, found "Velvet")"));
}

TEST_F(Materials, AWorldPieceNamingAnUnknownShapeOrMaterialIsBadData) {
    assets.Write("Models/Palette.json", R"({ "colors": { "Moss": [0.3, 0.5, 0.2] } })");
    assets.Write("Materials/Moss.json", R"({ "color": "Moss" })");
    // Each piece has one fault only: the first pairs an unknown mesh with a good material, the
    // second a good mesh with an unknown material. The message can then come from that one field.
    const struct {
        const char* piece;
        const char* message;
    } cases[] = {
        {R"({ "type": "MeshRenderer", "mesh": "Torus", "material": "Materials/Moss" })", "/components/0/mesh: expected one of"},
        {R"({ "type": "MeshRenderer", "mesh": "Box", "material": "Materials/Lichen" })",
         R"(/components/0/material: expected an asset path (no such asset), found "Materials/Lichen")"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new name for each case makes Load read a new file instead of meeting an earlier one,
        // and it ties the error to its case: the first must start at "Piece0.json:
        // /components/0/mesh".
        const std::string name = "Piece" + std::to_string(n++);
        assets.Write("Resources/" + name + ".json", R"({ "name": "Rock", "components": [ )" + std::string(c.piece) + " ] }");
        EXPECT_EQ(Resources::Load(name), nullptr) << c.piece;
        ASSERT_FALSE(engine->DataErrors().empty());
        EXPECT_THAT(engine->DataErrors().back(), HasSubstr(name + ".json: " + c.message));
    }
}

TEST_F(Materials, EditingAnUnsetMaterialThrows) {
    // Built in code and not from a template, so nothing has assigned a material. Edit must throw
    // here and not quietly make a material that no other renderer shares.
    MeshRenderer& renderer = GameObject::Create("R").AddComponent<MeshRenderer>();
    EXPECT_THROW(Material::Edit(renderer.material), MissingReference);
}

}  // namespace
}  // namespace kiko
