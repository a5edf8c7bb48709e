/*
 * Keeps what a picture shows and takes a new version number whenever that changes, so a viewer can
 * compare one number instead of the contents. The setters return early when nothing differs,
 * otherwise they store the value and call Changed(). Textures and visibility are overrides in
 * small lists, which TextureOf and Shows search before falling back.
 */
#include "platform/ui/ModelPicture.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <atomic>

namespace kiko {

void ModelPicture::Describe(TypeInfo<ModelPicture>& t) {
    t.Field("fieldOfView", &ModelPicture::fieldOfView);
    t.Field("sky", &ModelPicture::sky);
    t.Field("stages", &ModelPicture::stages);
}

std::uint64_t ModelPicture::NextVersion() {
    // Shared by every engine of the process: versions only have to differ, never to restart.
    static std::atomic<std::uint64_t> next{1};
    // The atomic increment gives each caller a different number, even when pictures are made on
    // several threads at once.
    return next++;
}

void ModelPicture::OnEnable() {
    const Image* image = gameObject().GetComponent<Image>();
    if (!image) return;
    // The first stage with the image's sprite wins; without a match the current subject stays.
    const auto stage = std::ranges::find(stages, image->sprite, &PictureStage::sprite);
    if (stage != stages.end()) SetSubject(stage->subject.Get(), stage->view.Get());
}

void ModelPicture::SetSubject(GameObject* subject, Transform* view) {
    // Enabling the picture again with the same stage ends here, so the version stays and nothing
    // is redrawn.
    if (m_subject == subject && m_view == view) return;
    m_subject = subject;
    m_view = view;
    Changed();
}

void ModelPicture::SetSilhouette(bool silhouette) {
    if (m_silhouette == silhouette) return;
    m_silhouette = silhouette;
    Changed();
}

void ModelPicture::SetTexture(const Asset<Material>& material, const Asset<Texture>& texture) {
    const Material* key = material.Get();
    if (!key) return;
    // Overrides are keyed by the material's address, so TextureOf finds one only for that same
    // object, not for an equal copy.
    const auto it = std::ranges::find(m_textures, key, &std::pair<const Material*, Asset<Texture>>::first);
    if (it == m_textures.end()) {
        m_textures.emplace_back(key, texture);
    } else {
        if (it->second == texture) return;
        it->second = texture;
    }
    Changed();
}

void ModelPicture::SetShown(const GameObject& object, bool shown) {
    const auto it =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const auto& entry) { return entry.first.Get() == &object; });
    if (it == m_shown.end()) {
        // The cast only lets the list refer to the object; nothing here modifies it.
        m_shown.emplace_back(const_cast<GameObject*>(&object), shown);
    } else {
        if (it->second == shown) return;
        it->second = shown;
    }
    Changed();
}

const Texture* ModelPicture::TextureOf(const Material& material) const {
    const auto it = std::ranges::find(m_textures, &material, &std::pair<const Material*, Asset<Texture>>::first);
    // An override wins even when its texture is empty; the material's own is not used then.
    return it != m_textures.end() ? it->second.Get() : material.mainTexture.Get();
}

bool ModelPicture::Shows(const GameObject& object, bool otherwise) const {
    const auto it =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const auto& entry) { return entry.first.Get() == &object; });
    return it != m_shown.end() ? it->second : otherwise;
}

KIKO_COMPONENT(ModelPicture);

}  // namespace kiko
