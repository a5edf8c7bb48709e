/*
 * Ties the parts of a model to the bones they are drawn on, all looked up by path from one
 * skeleton root. Check rejects data that names a missing bone, Awake stores the bones by part
 * index, and FindBone reads that store or, before Awake, searches the tree.
 */
#include "platform/render/MeshRenderer.h"

#include <fmt/format.h>

namespace kiko {
namespace {

const Transform& SkeletonOf(const MeshRenderer& renderer) {
    const Transform* skeleton = renderer.skeleton.Get();
    return skeleton ? *skeleton : renderer.transform();
}

// Every part of the model names a bone under the skeleton.
void Check(const MeshRenderer& renderer, ReadContext& c) {
    if (!renderer.model) return;
    const Transform& skeleton = SkeletonOf(renderer);
    const auto& parts = renderer.model->parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (skeleton.Find(parts[i].bone)) continue;
        // The scope puts the error under the renderer's "model" field, while the message points
        // into the model's own file.
        ReadContext::Scope scope(c, "model");
        c.Fail(fmt::format("{}.json: /parts/{}/bone: no bone \"{}\" under \"{}\"", renderer.model.Path(), i,
                           parts[i].bone, skeleton.Owner().Name()));
    }
}

}  // namespace

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("size", &MeshRenderer::size);
    t.Field("center", &MeshRenderer::center);
    t.Field("material", &MeshRenderer::material);
    t.Field("model", &MeshRenderer::model);
    t.Field("skeleton", &MeshRenderer::skeleton);
    t.Validate(&Check);
}

void MeshRenderer::Awake() {
    // Clearing first keeps index and part equal if Awake runs again.
    m_bones.clear();
    if (!model) return;
    const Transform& root = SkeletonOf(*this);
    for (const ModelPart& part : model->parts) m_bones.emplace_back(root.Find(part.bone));
}

const Transform* MeshRenderer::FindBone(std::size_t part) const {
    // Once the store is filled, a bone that is gone yields null here and is not searched for
    // again.
    if (part < m_bones.size()) return m_bones[part].Get();
    if (!model || part >= model->parts.size()) return nullptr;
    return SkeletonOf(*this).Find(model->parts[part].bone);
}

KIKO_COMPONENT(MeshRenderer);

}  // namespace kiko
