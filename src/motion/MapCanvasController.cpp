/*
 * Drives the minimap around the player. AssignValuses finds the player and the map's parts, trying
 * again until the game controller exists; from then on Update feeds the world picture and turns
 * either the map or the arrow, while checkIn places one marker on the disc. Both share
 * playerTransform and use radarDistance * scale as the disc's range, which keeps markers and world
 * picture to the same scale.
 */
#include "motion/MapCanvasController.h"

#include "motion/MapMarker.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/controller/ThirdPersonController.h"

#include <algorithm>

namespace kiko {

void MapCanvasController::Describe(TypeInfo<MapCanvasController>& t) {
    t.Field("radarDistance", &MapCanvasController::radarDistance);
    t.Field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius);
    t.Field("useOpacity", &MapCanvasController::useOpacity);
    t.Field("maxRadarDistance", &MapCanvasController::maxRadarDistance);
    t.Field("rotateMap", &MapCanvasController::rotateMap);
    t.Field("scale", &MapCanvasController::scale);
    t.Field("minimalOpacity", &MapCanvasController::minimalOpacity);
    // AssignValuses asks Invoke for itself by this string, so the two names must stay the same.
    t.Method("AssignValuses", &MapCanvasController::AssignValuses);
}

MapCanvasController* MapCanvasController::Instance() {
    // The search is repeated while no live map is cached. With none or several in the scene
    // nothing is cached, so the call logs an error and returns nullptr.
    if (!_instance) {
        // Hidden minimaps count: the HUD is off during cutscenes and parts of the tutorial, and
        // markers enabled meanwhile must not take the scene for one without a minimap.
        std::vector<MapCanvasController*> maps;
        Engine::Current().ForEachObject([&maps](GameObject& object) {
            for (MapCanvasController* map : object.GetComponents<MapCanvasController>()) maps.push_back(map);
            return true;
        });
        if (maps.empty())
            Log::Error("You should add Map prefab to your canvas");
        else if (maps.size() > 1)
            Log::Error("You have more than one MapCanvasController in the scene.");
        else
            _instance = maps.front();
    }
    return _instance.Get();
}

void MapCanvasController::AssignValuses() {
    const Ref<ThirdPersonGameController>& controller = ThirdPersonGameController::Instance;
    if (!controller) {
        // Tries again in 0.1 s; until a controller exists, none of the parts below are looked up.
        Invoke("AssignValuses", 0.1);
        return;
    }
    if (GameObject* player = controller->currentPlayer.Get())
        playerTransform = &player->transform;
    else
        Log::Error("You must specify the player transform");
    mapRect = gameObject().GetComponent<RectTransform>();
    innerMap = gameObject().GetComponentInChildren<kiko::InnerMap>(true);
    if (!innerMap) Log::Error("InnerMap component is missing from children");
    mapArrow = gameObject().GetComponentInChildren<kiko::MapArrow>(true);
    if (!mapArrow) Log::Error("MapArrow component is missing from children");
    if (!MarkerGroup()) Log::Error("MerkerGroup component is missing. It must be a child of InnerMap");
    if (innerMap) {
        // Measured once per set-up: a later change of the disc's size does not reach the markers
        // until this runs again.
        innerMapRadius = innerMap->getMapRadius();
        worldMap = innerMap->gameObject().GetComponent<WorldMap>();
    }
}

const Ref<kiko::MarkerGroup>& MapCanvasController::MarkerGroup() {
    // Looked up on demand, so it can be asked for before AssignValuses has run; the result may
    // still be empty.
    if (!markerGroup) markerGroup = gameObject().GetComponentInChildren<kiko::MarkerGroup>(true);
    return markerGroup;
}

float MapCanvasController::distanceToPlayer(const Vector3& position) const {
    const Vector3 player = playerTransform->Position();
    // Height is ignored: a marker straight above the player is at distance 0.
    return glm::length(Vector2(player.x - position.x, player.z - position.z));
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    const float inner = radarDistance * scale;
    const Vector3 position = marker.getPosition();
    const float d = distanceToPlayer(position);
    float r = d;
    float opacity = 1;
    if (d > inner) {
        const float outer = scale * maxRadarDistance;
        if (hideOutOfRadius || d > outer) {
            if (marker.isVisible()) marker.hide();
            return;
        }
        // Between the inner and outer range the marker is held at the rim and may fade. With inner
        // 10, outer 20 and a distance of 15, r becomes 10 and the opacity 1 - 5 / 10 = 0.5, unless
        // minimalOpacity is higher.
        r = inner;
        if (useOpacity) {
            if (outer - inner <= 0) {
                Log::Error("Max radar distance should be bigger than radar distance");
                return;
            }
            opacity = std::max(minimalOpacity, 1 - (d - inner) / (outer - inner));
        }
    }
    if (!marker.isVisible()) marker.show();
    const Vector3 player = playerTransform->Position();
    Vector2 dir(position.x - player.x, position.z - player.z);
    const float length = glm::length(dir);
    // A marker on the player's own spot has no direction; zero puts it at the centre instead of
    // dividing by zero.
    dir = length > 0.00001f ? dir / length : Vector2(0, 0);
    const float reach = inner > 0 ? r / inner : 0;
    // Half the marker's size is taken off the radius so that it stays inside the disc at the rim.
    // With radius 100 and size 20, a marker at half the range sits 0.5 * 90 = 45 units from the
    // centre.
    marker.setLocalPos(Vector3(dir * reach * (innerMapRadius - marker.markerSize * 0.5f), 0));
    marker.setOpacity(opacity);
}

void MapCanvasController::Update() {
    if (!playerTransform) {
        const Ref<ThirdPersonGameController>& controller = ThirdPersonGameController::Instance;
        // Picks up the current player when none is held; the map follows from the next frame.
        // While the held transform lives, a change of currentPlayer is not noticed here.
        if (controller && controller->currentPlayer) playerTransform = &controller->currentPlayer->transform;
        return;
    }
    if (!mapArrow) return;  // set up still waits for the game controller
    if (WorldMap* view = worldMap.Get()) {
        const Vector3 at = playerTransform->Position();
        view->centre = {at.x, at.z};
        view->range = radarDistance * scale;
    }
    const float yaw = playerTransform->EulerAngles().y;
    if (rotateMap) {
        mapRect->transform().SetRotation(math::Euler({0, 0, yaw}));
        // The arrow sits under the object just turned and would turn with it, so its world
        // rotation is reset after the map's. The other branch turns the arrow by the opposite
        // angle and leaves the map alone.
        mapArrow->rotate(math::Identity());
    } else {
        mapArrow->rotate(math::Euler({0, 0, -yaw}));
    }
}

KIKO_COMPONENT(MapCanvasController);

}  // namespace kiko
