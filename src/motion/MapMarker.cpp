/*
 * Creates a minimap icon in code and reports it to the map controller each frame. Enabling
 * schedules MarkNow, MarkNow builds the icon or gives up the whole object, and Update begins
 * reporting once `marked` is set. The hide, show, position and opacity calls use markerImage
 * unchecked, so they are valid only after MarkNow has made the icon; isVisible accepts a missing
 * one.
 */
#include "motion/MapMarker.h"

#include "motion/MapCanvasController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace kiko {

void MapMarker::Describe(TypeInfo<MapMarker>& t) {
    t.Field("marksize", &MapMarker::marksize);
    t.Field("markerSprite", &MapMarker::markerSprite);
    t.Field("markerSize", &MapMarker::markerSize);
    t.Field("isActive", &MapMarker::isActive);
    t.Field("Anim", &MapMarker::Anim);
    t.Method("MarkNow", &MapMarker::MarkNow);
}

bool MapMarker::isVisible() const { return markerImage && markerImage->gameObject().ActiveSelf(); }

void MapMarker::hide() { markerImage->gameObject().SetActive(false); }

void MapMarker::show() { markerImage->gameObject().SetActive(true); }

void MapMarker::setLocalPos(const Vector3& pos) { markerImage->transform().SetLocalPosition(pos); }

void MapMarker::setOpacity(float opacity) { markerImage->color = Color{1, 1, 1, opacity}; }

// The string must match the name under which Describe registers MarkNow.
void MapMarker::OnEnable() { Invoke("MarkNow", 0.5); }

void MapMarker::MarkNow() {
    if (!markerSprite) Log::Error(" Please, specify the marker sprite.");
    MapCanvasController* map = MapCanvasController::Instance();
    if (!map) {
        Destroy(&gameObject());
        return;
    }
    // Enabled again: the icon made the first time serves on.
    if (markerImage) {
        marked = true;
        return;
    }
    RectTransform& group = map->MarkerGroup().Require().MarkerGroupRect();
    GameObject& icon = GameObject::Create("Marker");
    // Starts hidden until show() is called, so the icon does not flash at the group's origin
    // before it is placed.
    icon.SetActive(false);
    icon.transform.SetParent(&group.transform(), false);
    auto& rect = icon.AddComponent<RectTransform>();
    rect.sizeDelta = {markerSize, markerSize};
    markerImage = &icon.AddComponent<Image>();
    markerImage->sprite = markerSprite;
    markerImage->raycastTarget = false;  // icons never take presses from the controls below
    icon.AddComponent<Animator>().runtimeAnimatorController = Anim;
    icon.transform.SetLocalPosition({0, 0, 0});
    icon.transform.SetLocalScale(marksize);
    marked = true;
}

void MapMarker::Update() {
    if (!marked || !markerImage) return;
    MapCanvasController* map = MapCanvasController::Instance();
    if (!map) return;
    // Past the checks above the icon exists, so the controller may use the unchecked setters on
    // this marker.
    map->checkIn(*this);
    // Upright on the screen however the map turns.
    markerImage->transform().SetRotation(math::Identity());
}

void MapMarker::OnDestroy() {
    // The icon hangs under the map's group, not under this object, so it would outlive the marker
    // without this.
    if (markerImage) Destroy(&markerImage->gameObject());
}

KIKO_COMPONENT(MapMarker);

}  // namespace kiko
