// Map markers on the minimap: the icon made 0.5 s after enabling, its place, fading and hiding
// by distance (a table), the arrow and the map turning with the player, one icon per marker, a
// scene without a minimap, and hiding a reached destination's marker.

#include "motion/MapCanvasController.h"
#include "motion/MapMarker.h"

#include "TestEngine.h"
#include "game/MenuManager.h"
#include "platform/sdk/controller/ThirdPersonController.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

// Builds a small minimap in code and checks where marker icons appear, how they fade and when they
// go. Tests normally call MakeMinimap first, since a marker with no minimap to join is destroyed,
// then MakeMarker, and then wait past the half second after which the icon is made. Distances on
// the ground become icon positions on the disc, with world x shown as x and world z as y. Icons
// are centred on their position, so the rim constant, 100 - 3.25 = 96.75, keeps a whole icon
// inside the disc.
constexpr float kRim = 100 - 6.5f / 2;  // the disc's radius less half an icon

class MapMarkers : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // MakeMarker loads this sprite by name, so the file has to exist before a marker is made.
        assets.Write("Sprites/MapMarker.json", R"({ "width": 64, "height": 64 })");
    }

    /// The game controller with a plain player at `position`, then the minimap (a 200-unit disc),
    /// shown unless `shown` is false.
    MapCanvasController& MakeMinimap(Vector3 position = {0, 0, 0}, bool shown = true) {
        GameObject& controllerObject = GameObject::Create("GameController");
        // Both the controller and, further down, the map stay inactive while they are put
        // together, so that their components first run with the player and the child objects in
        // place.
        controllerObject.SetActive(false);
        auto& controller = controllerObject.AddComponent<ThirdPersonGameController>();
        player = &GameObject::Create("Player");
        controller.currentPlayer = player;
        controllerObject.SetActive(true);
        player->transform.SetPosition(position);

        GameObject& map = GameObject::Create("Map");
        map.SetActive(false);
        map.AddComponent<RectTransform>().sizeDelta = {220, 220};
        auto& minimap = map.AddComponent<MapCanvasController>();
        // The disc's 200 units give the map radius of 100 that the icon positions scale with; the
        // outer 220 must not affect it.
        GameObject& disc = Child(map, "InnerMap", {200, 200});
        disc.AddComponent<InnerMap>();
        Child(disc, "MarkerGroup", {200, 200}).AddComponent<MarkerGroup>();
        Child(map, "Arrow", {20, 20}).AddComponent<MapArrow>();
        map.SetActive(shown);
        return minimap;
    }
    static GameObject& Child(GameObject& parent, const char* name, Vector2 size) {
        GameObject& child = GameObject::Create(name);
        // With false the child keeps its local placement and does not hold on to its old world
        // position, so it sits at its parent's origin.
        child.transform.SetParent(&parent.transform, false);
        child.AddComponent<RectTransform>().sizeDelta = size;
        return child;
    }
    static MapMarker& MakeMarker(Vector3 position, const char* name = "Destination") {
        GameObject& object = GameObject::Create(name);
        object.transform.SetPosition(position);
        auto& marker = object.AddComponent<MapMarker>();
        // Set after the component has already been added to an active object. That is early
        // enough, because the icon is made only half a second later.
        marker.markerSprite = Asset<Sprite>::Load("Sprites/MapMarker");
        return marker;
    }
    // Counts every child of the group, hidden icons included, so a second icon for the same marker
    // would show up here.
    static int Icons(MapCanvasController& minimap) { return minimap.MarkerGroup()->transform().ChildCount(); }

    GameObject* player = nullptr;
};

TEST_F(MapMarkers, TheIconComesHalfASecondAfterEnablingUnderTheMarkerGroup) {
    MapCanvasController& minimap = MakeMinimap();
    EXPECT_NEAR(minimap.innerMapRadius, 100, 1e-4f);
    MapMarker& marker = MakeMarker({3, 0, 0});
    // The two waits bracket the delay: no icon at 0.45 s, one at 0.55 s.
    Seconds(0.45);
    EXPECT_FALSE(marker.marked);
    Seconds(0.1);
    ASSERT_TRUE(marker.marked);
    Image& icon = *marker.MarkerImage();
    EXPECT_EQ(icon.gameObject().Name(), "Marker");
    EXPECT_EQ(icon.transform().Parent(), &minimap.MarkerGroup()->transform());
    EXPECT_EQ(icon.transform().LocalScale(), Vector3(1.6f, 1.6f, 1.6f));
    EXPECT_EQ(icon.gameObject().GetComponent<RectTransform>()->sizeDelta, Vector2(6.5f, 6.5f));
    EXPECT_TRUE(icon.sprite);
    EXPECT_FALSE(Log::Contains("error"));
}

// One marker placed relative to the player. Rows that expect a hidden icon leave the place empty
// and the opacity 0, and the test returns before reading either.
struct Placement {
    const char* what;
    Vector3 offset;     // of the marker from the player
    bool hideOutOfRadius;
    bool isActive;
    bool visible;
    Vector2 iconAt;     // expected local position when visible
    float opacity;
};

class Placements : public MapMarkers, public ::testing::WithParamInterface<Placement> {};

TEST_P(Placements, IconsSitFadeAndHideByHorizontalDistance) {
    const Placement c = GetParam();
    // The player stands away from the origin, so an icon placed by the marker's world position
    // instead of its offset would fail.
    MapCanvasController& minimap = MakeMinimap({5, 1, -5});
    minimap.hideOutOfRadius = c.hideOutOfRadius;
    // The maximum matters only when icons beyond the radar distance are kept; 20 makes the fading
    // range run from 10 to 20.
    if (!c.hideOutOfRadius) minimap.maxRadarDistance = 20;
    MapMarker& marker = MakeMarker(Vector3(5, 1, -5) + c.offset);
    marker.isActive = c.isActive;
    Seconds(0.6);
    ASSERT_TRUE(marker.marked);
    EXPECT_EQ(marker.isVisible(), c.visible);
    if (!c.visible) return;
    const Vector3 at = marker.MarkerImage()->transform().LocalPosition();
    EXPECT_NEAR(at.x, c.iconAt.x, 1e-3f);
    EXPECT_NEAR(at.y, c.iconAt.y, 1e-3f);
    EXPECT_NEAR(marker.MarkerImage()->color.a, c.opacity, 1e-4f);
}

// The radar distance is 10, so 5 m gives 5 / 10 of the rim, 48.375. Beyond it an icon is pinned to
// the rim and fades towards the maximum of 20: at 15 m the opacity is (20 - 15) / 10 = 0.5, at 19
// m it would be 0.1 but is held at 0.3, and past 20 m the icon is hidden. A marker 30 m overhead
// has no horizontal distance, so it sits at the centre, fully opaque.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placements,
    ::testing::Values(Placement{"AtTheRadarDistanceOnTheRim", {10, 0, 0}, true, true, true, {kRim, 0}, 1},
                      Placement{"JustBeyondHidden", {10.01f, 0, 0}, true, true, false, {}, 0},
                      Placement{"HalfwayInsideAlongZ", {0, 0, -5}, true, true, true, {0, -kRim / 2}, 1},
                      Placement{"BeyondPinnedAndHalfFaded", {0, 0, 15}, false, true, true, {0, kRim}, 0.5f},
                      Placement{"FarBeyondAtTheMinimalOpacity", {-19, 0, 0}, false, true, true, {-kRim, 0}, 0.3f},
                      Placement{"PastTheMaximumHidden", {20.5f, 0, 0}, false, true, false, {}, 0},
                      Placement{"DirectlyAboveAtTheCentre", {0, 30, 0}, true, true, true, {0, 0}, 1},
                      Placement{"InactiveNextToThePlayerHidden", {1, 0, 0}, true, false, false, {}, 0}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(MapMarkers, TheArrowOrTheMapTurnsWithThePlayerAndIconsStayUpright) {
    MapCanvasController& minimap = MakeMinimap();
    MapMarker& marker = MakeMarker({0, 0, 4});
    player->transform.SetEulerAngles({0, 90, 0});
    Seconds(0.6);
    // A player yaw of 90 turns the arrow by -90 about z, read back as 270, because the two angles
    // run in opposite directions.
    EXPECT_NEAR(minimap.mapArrow->transform().EulerAngles().z, 270, 1e-3f);

    minimap.rotateMap = true;
    Frames(1);
    // With rotateMap the map turns by +90 instead. The arrow and the icon are its children, so
    // they must undo that turn to keep an identity rotation in the world.
    EXPECT_NEAR(minimap.transform().EulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(math::Angle(minimap.mapArrow->transform().Rotation(), math::Identity()), 0, 1e-3f);
    EXPECT_NEAR(math::Angle(marker.MarkerImage()->transform().Rotation(), math::Identity()), 0, 1e-3f);
}

TEST_F(MapMarkers, EnablingAgainKeepsTheOneIconWhichGoesWithTheMarker) {
    MapCanvasController& minimap = MakeMinimap();
    MapMarker& marker = MakeMarker({2, 0, 2});
    Seconds(0.6);
    const Ref<Image> first = marker.markerImage;
    // Enabling starts the half-second wait again, and the second 0.6 s leaves time for a duplicate
    // icon to appear if one were made.
    marker.gameObject().SetActive(false);
    marker.gameObject().SetActive(true);
    Seconds(0.6);
    EXPECT_EQ(marker.markerImage, first);
    EXPECT_EQ(Icons(minimap), 1);

    Destroy(marker.gameObject());
    // Destroying the marker must take its icon along, although the icon lives under the map's
    // group and not under the marker.
    Frames(2);
    EXPECT_EQ(Icons(minimap), 0);
}

TEST_F(MapMarkers, AMarkerEnabledWhileTheMinimapIsHiddenGetsItsIconAndShowsWithTheMap) {
    MapCanvasController& minimap = MakeMinimap({0, 0, 0}, false);  // the HUD is off during the cutscene
    // Held as a Ref because a marker that finds no minimap is destroyed: the Ref would then be
    // empty and the assertion below would fail cleanly instead of reading a dead object.
    const Ref<MapMarker> marker = &MakeMarker({4, 0, 0});
    Seconds(0.6);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->marked);
    EXPECT_EQ(Icons(minimap), 1);
    minimap.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(marker->isVisible());
    // 4 m of the 10 m radar distance is 0.4 of the rim: 0.4 * 96.75 = 38.7. The place is right one
    // frame after the map is shown.
    EXPECT_NEAR(marker->MarkerImage()->transform().LocalPosition().x, 0.4f * kRim, 1e-3f);
}

TEST_F(MapMarkers, WithoutAMinimapMarkedObjectsAreDestroyedHalfASecondAfterEnabling) {
    // The Ref turns empty once the object is gone, which is how the test sees the destruction.
    const Ref<MapMarker> marker = &MakeMarker({1, 0, 1});
    Seconds(0.45);
    EXPECT_TRUE(marker);
    Seconds(0.1);
    EXPECT_FALSE(marker);
    EXPECT_TRUE(Log::Contains("You should add Map prefab to your canvas"));
}

TEST_F(MapMarkers, HideMarkerHidesTheMarkerOfTheObjectsParent) {
    MakeMinimap();
    MapMarker& marker = MakeMarker({1, 0, 1}, "Field");
    GameObject& reached = GameObject::Create("Trigger");
    // The reached object is a child of the marked one, because HideMarker looks for the marker on
    // the parent of what it is given.
    reached.transform.SetParent(&marker.transform(), false);
    auto& menus = GameObject::Create("MenuManager").AddComponent<MenuManager>();
    Seconds(0.6);
    ASSERT_TRUE(marker.isVisible());

    menus.HideMarker(reached);
    Frames(1);
    EXPECT_FALSE(marker.isActive);
    EXPECT_EQ(marker.markerSize, 0);
    EXPECT_FALSE(marker.isVisible());
    // Field itself has no parent, so this call finds no marker and must only log a message.
    menus.HideMarker(marker.gameObject());
    EXPECT_TRUE(Log::Contains("No map marker on the parent of Field"));
}

}  // namespace
}  // namespace kiko
