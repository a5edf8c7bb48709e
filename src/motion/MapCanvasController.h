#pragma once
// The minimap (a radar centred on the heroine), on the HUD canvas, with its disc (InnerMap), the
// player arrow (MapArrow) and the marker icons' parent (MarkerGroup) among its children.
//
// Every frame each marked MapMarker asks `checkIn` to place its icon: in the direction of the
// marked object from the player (world x → map x, world z → map y; height does not count) at its
// horizontal distance scaled so that `radarDistance` × `scale` reaches the disc's rim, less half
// an icon. Beyond that the icon is hidden, or, with `hideOutOfRadius` off, pinned to the rim up
// to `maxRadarDistance` × `scale` and faded (with `useOpacity`) down to `minimalOpacity`, then
// hidden. An inactive marker's icon is hidden. The minimap also turns the arrow (or, with
// `rotateMap`, the whole map) with the player's yaw, and centres the disc's view of the world
// (a WorldMap beside the InnerMap, when there is one) on the player, `radarDistance` × `scale`
// metres to its rim.

#include "motion/InnerMap.h"
#include "motion/MapArrow.h"
#include "motion/MarkerGroup.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/WorldMap.h"

namespace kiko {

class MapMarker;

class MapCanvasController : public Behaviour {
public:
    /// The single minimap, found by `Instance`.
    static inline Ref<MapCanvasController> _instance;

    Ref<Transform> playerTransform;
    float radarDistance = 10;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10;
    bool rotateMap = false;
    float scale = 1;
    float minimalOpacity = 0.3f;
    Ref<RectTransform> mapRect;
    Ref<kiko::InnerMap> innerMap;
    Ref<kiko::MapArrow> mapArrow;
    Ref<kiko::MarkerGroup> markerGroup;
    Ref<WorldMap> worldMap;
    float innerMapRadius = 0;

    static void Describe(TypeInfo<MapCanvasController>& t);

    /// The scene's minimap: while none is registered, searches the scene's minimaps, shown or
    /// hidden (an error line when there is none or more than one), and registers it when there
    /// is exactly one.
    [[nodiscard]] static MapCanvasController* Instance();
    [[nodiscard]] const Ref<kiko::InnerMap>& InnerMapComponent() const { return innerMap; }
    /// The marker group, taken from the children when the set-up has not found it yet (icons
    /// can be made under a minimap that was never shown).
    [[nodiscard]] const Ref<kiko::MarkerGroup>& MarkerGroup();

    /// Places, fades, shows or hides the icon of `marker` (see the file comment).
    void checkIn(MapMarker& marker);
    /// The horizontal distance from the player to `position`.
    [[nodiscard]] float distanceToPlayer(const Vector3& position) const;

    /// Finds the player and the minimap's parts; retried every 0.1 s of game time until the
    /// third-person controller's game controller exists.
    void AssignValuses();

    void OnEnable() override { AssignValuses(); }
    void Update() override;
};

}  // namespace kiko
