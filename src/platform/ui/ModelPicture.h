#pragma once
// A picture of objects in the world, drawn in its object's image instead of the image's sprite:
// the renderers under `subject` seen from `view` (or, without one, from in front of the subject,
// framed to fit the picture), over the sky or over the image's own face. The subject's own active
// flag and its parents' are left aside, so a stage kept inactive (costing nothing in frames) can
// be drawn; inside it, inactive objects and disabled renderers stay out unless shown here.
// `stages` pick the subject by the sprite the image shows when the picture is enabled, so a story
// page's picture is drawn from its own stage. A silhouette is the picture in one dark colour.
// Headless nothing is drawn; the window renders the picture once and again only when `Version()`
// moves, which every change of what it shows does.

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kiko {

/// The subject (and, optionally, the camera) for a picture showing `sprite`.
struct PictureStage {
    Asset<Sprite> sprite;
    Ref<GameObject> subject;
    Ref<Transform> view;

    static void Describe(TypeInfo<PictureStage>& t) {
        t.Field("sprite", &PictureStage::sprite);
        t.Field("subject", &PictureStage::subject);
        t.Field("view", &PictureStage::view);
    }
};

class ModelPicture : public Behaviour {
public:
    /// Vertical field of view of the picture's camera, in degrees.
    float fieldOfView = 30;
    /// The sky behind the subject; else the picture is see-through around it.
    bool sky = false;
    std::vector<PictureStage> stages;

    static void Describe(TypeInfo<ModelPicture>& t);

    /// Takes the subject of the stage whose sprite the image shows.
    void OnEnable() override;

    [[nodiscard]] const GameObject* Subject() const { return m_subject.Get(); }
    /// The camera's placement (its position and rotation), or null: framed from the front.
    [[nodiscard]] const Transform* View() const { return m_view.Get(); }
    [[nodiscard]] bool Silhouette() const { return m_silhouette; }
    /// Moves with every change of what the picture shows; no two pictures ever share a version,
    /// so a picture made where a gone one lived is never taken for it.
    [[nodiscard]] std::uint64_t Version() const { return m_version; }

    void SetSubject(GameObject* subject, Transform* view = nullptr);
    void SetSilhouette(bool silhouette);
    /// Draws the renderers in `material` as if its main texture were `texture`.
    void SetTexture(const Asset<Material>& material, const Asset<Texture>& texture);
    /// Draws `object`'s renderers (`shown`) or leaves them out, whatever their own state.
    void SetShown(const GameObject& object, bool shown);

    /// The main texture the picture draws `material` with.
    [[nodiscard]] const Texture* TextureOf(const Material& material) const;
    /// Whether the picture draws `object`'s renderers: its own choice, or else `otherwise`.
    [[nodiscard]] bool Shows(const GameObject& object, bool otherwise) const;

private:
    Ref<GameObject> m_subject;
    Ref<Transform> m_view;
    bool m_silhouette = false;
    std::vector<std::pair<const Material*, Asset<Texture>>> m_textures;
    std::vector<std::pair<Ref<GameObject>, bool>> m_shown;
    std::uint64_t m_version = NextVersion();

    static std::uint64_t NextVersion();
    void Changed() { m_version = NextVersion(); }
};

}  // namespace kiko
