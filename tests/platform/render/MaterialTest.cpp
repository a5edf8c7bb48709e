// Materials are shared: a renderer read from a template names its material, and a change made
// through one renderer's material shows on every renderer that names it.

#include "TestEngine.h"
#include "platform/render/MeshRenderer.h"

namespace kiko {
namespace {

// The JSON files are written through the fixture's assets before anything loads them, so each test
// names its own textures and materials.
class Materials : public test::EngineTest {};

TEST_F(Materials, RenderersShareTheMaterialTheyName) {
    assets.Write("Textures/Blue.json", R"({ "color": [0, 0, 1, 1], "image": "Textures/Blue.png" })");
    assets.Write("Materials/Cloth.json", R"({ "color": [1, 0, 0, 1] })");
    assets.Write("Resources/Pair.json", R"({ "name": "Pair", "children": [
        { "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "size": [2, 2, 2], "material": "Materials/Cloth" } ] },
        { "name": "B", "components": [ { "type": "MeshRenderer", "material": "Materials/Cloth" } ] } ] })");
    GameObject& pair = Instantiate(Resources::Load("Pair"));
    // Both children name Materials/Cloth, and each renderer is fetched separately so that the edit
    // below goes through one and is read through the other.
    auto* a = pair.transform.Find("A")->Owner().GetComponent<MeshRenderer>();
    auto* b = pair.transform.Find("B")->Owner().GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->mesh, MeshRenderer::Mesh::Sphere);
    EXPECT_EQ(a->size, Vector3(2, 2, 2));
    // B's JSON gives no mesh, so Box is what a renderer falls back to.
    EXPECT_EQ(b->mesh, MeshRenderer::Mesh::Box);
    EXPECT_EQ(a->material->color, (Color{1, 0, 0, 1}));

    // A change through A's renderer has to show on B. Had each renderer its own copy, B's
    // mainTexture would stay unset.
    Material::Edit(a->material).mainTexture = Asset<Texture>::Load("Textures/Blue");
    ASSERT_TRUE(b->material->mainTexture);
    EXPECT_EQ(b->material->mainTexture->image, "Textures/Blue.png");
}

TEST_F(Materials, EditingAnUnsetMaterialThrows) {
    // No material was ever assigned, and Edit has to throw rather than make one up.
    MeshRenderer& renderer = GameObject::Create("R").AddComponent<MeshRenderer>();
    EXPECT_THROW(Material::Edit(renderer.material), MissingReference);
}

}  // namespace
}  // namespace kiko
