#pragma once
// A destination marker: the object carrying it gets an icon on the minimap (MapCanvasController),
// created 0.5 s of game time after the marker is enabled under the minimap's marker group. The
// minimap places, fades and hides the icon every frame while the marker's object is active; a
// marker without a minimap in the scene destroys its object instead. Enabling the marker again
// keeps the icon it has, so each marker has at most one. The icon goes with the marker.

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"

namespace kiko {

class MapMarker : public Behaviour {
public:
    /// Local scale of the icon.
    Vector3 marksize{1.6f, 1.6f, 1.6f};
    /// The icon picture.
    Asset<Sprite> markerSprite;
    /// Icon width and height, in map units.
    float markerSize = 6.5f;
    /// The marker may be shown.
    bool isActive = true;
    /// The animation played on the icon.
    Asset<AnimatorController> Anim;
    /// The icon, made by MarkNow.
    Ref<Image> markerImage;
    /// The icon exists and is tracked.
    bool marked = false;

    static void Describe(TypeInfo<MapMarker>& t);

    /// World position of the marked object.
    [[nodiscard]] Vector3 getPosition() const { return transform().Position(); }
    /// The icon's object is active.
    [[nodiscard]] bool isVisible() const;
    void hide();
    void show();
    /// The icon's local position inside the marker group.
    void setLocalPos(const Vector3& pos);
    /// The icon's colour := white with alpha `opacity`.
    void setOpacity(float opacity);
    [[nodiscard]] Image* MarkerImage() const { return markerImage.Get(); }
    /// Creates the icon (or destroys the marked object when there is no minimap).
    void MarkNow();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace kiko
