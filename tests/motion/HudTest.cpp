// The game's HUD controls from its data: the joystick's ring landing under the thumb with the
// knob following, and the minimap pinning a destination beyond its range to its rim while its
// view of the world follows the heroine.

#include "../game/GameTest.h"

#include "motion/MapCanvasController.h"
#include "motion/MapMarker.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/WorldMap.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

// Builds HUD controls and checks where they put their parts: the joystick is assembled by hand and
// fed pointer events, while the minimap comes from its resource and is given a player and a
// marker. Expected positions follow from the sizes set in the test or read from the loaded map.
// Objects whose components need references are kept inactive until these are set.
class Hud : public test::GameTest {
protected:
    /// The game controller with a plain player at `position`.
    GameObject& MakePlayer(Vector3 position) {
        GameObject& controllerObject = GameObject::Create("GameController");
        // Inactive until currentPlayer is assigned, so code that runs on activation does not meet
        // an empty player.
        controllerObject.SetActive(false);
        auto& controller = controllerObject.AddComponent<ThirdPersonGameController>();
        GameObject& player = GameObject::Create("Player");
        controller.currentPlayer = &player;
        controllerObject.SetActive(true);
        player.transform.SetPosition(position);
        return player;
    }
    static Vector2 Centre(const GameObject& object) { return object.GetComponent<RectTransform>()->WorldRect().center(); }
};

TEST_F(Hud, TheJoystickRingLandsUnderTheThumbAndTheKnobFollowsWithinItsReach) {
    GameObject& zone = GameObject::Create("JoyStick");
    zone.SetActive(false);
    auto& area = zone.AddComponent<RectTransform>();
    // The area is centred on (400, 300) and covers 0 to 800 by 0 to 600. Parts are placed from
    // that centre, so the ring's offset of (-200, -100) rests it at (200, 200).
    area.anchoredPosition = {400, 300};
    area.sizeDelta = {800, 600};
    auto part = [&](const char* name, Vector2 at) -> GameObject& {
        GameObject& child = GameObject::Create(name);
        child.transform.SetParent(&zone.transform, false);
        auto& rect = child.AddComponent<RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = {200, 200};
        child.AddComponent<Image>().color = {1, 1, 1, 0.8f};
        return child;
    };
    GameObject& ring = part("Ring", {-200, -100});
    GameObject& knob = part("Knob", {-200, -100});
    auto& stick = zone.AddComponent<Joystick>();
    stick.radius = 100;
    stick.ring = &ring;
    stick.knob = &knob;
    stick.restAlpha = 0.5f;
    zone.SetActive(true);
    EXPECT_EQ(Centre(ring), Vector2(200, 200));
    // The rest alpha multiplies the image's own: 0.8 * 0.5 = 0.4. A press brings back the full
    // 0.8.
    EXPECT_NEAR(ring.GetComponent<Image>()->color.a, 0.4f, 1e-5f);

    stick.OnPointerDown({{500, 350}, {0, 0}, 0});
    EXPECT_EQ(Centre(ring), Vector2(500, 350));
    EXPECT_EQ(stick.Direction(), Vector2(0, 0));
    EXPECT_NEAR(ring.GetComponent<Image>()->color.a, 0.8f, 1e-5f);
    // Direction is the thumb's offset from where it landed, divided by the radius: 50 / 100 = 0.5.
    stick.OnDrag({{550, 350}, {50, 0}, 0});
    EXPECT_NEAR(stick.Direction().x, 0.5f, 1e-5f);
    EXPECT_EQ(Centre(knob), Vector2(550, 350));
    // The thumb is 300 above the landing point but the radius is 100, so the knob stops at 350 +
    // 100 = 450 and the direction at length 1.
    stick.OnDrag({{500, 650}, {-50, 300}, 0});  // beyond its reach: held at the rim
    EXPECT_NEAR(stick.Direction().y, 1, 1e-5f);
    EXPECT_EQ(Centre(knob), Vector2(500, 450));

    stick.OnPointerUp({{500, 650}, {0, 0}, 0});
    EXPECT_EQ(Centre(ring), Vector2(200, 200));
    EXPECT_EQ(Centre(knob), Vector2(200, 200));
    EXPECT_EQ(stick.Direction(), Vector2(0, 0));
    // A thumb landing at the area's corner puts the ring where it shows whole.
    stick.OnPointerDown({{5, 590}, {0, 0}, 0});
    // The ring is 200 wide, so its centre has to stay 100 from the edges: x goes from 5 to 100 and
    // y from 590 to 600 - 100 = 500.
    EXPECT_EQ(Centre(ring), Vector2(100, 500));
}

TEST_F(Hud, TheMinimapPinsAFarDestinationToItsRimTowardsItAndCentresItsViewOnHer) {
    MakePlayer({10, 0, 20});
    GameObject& map = Instantiate(Resources::Load("Hud/Minimap"));
    auto* minimap = map.GetComponent<MapCanvasController>();
    ASSERT_NE(minimap, nullptr);
    GameObject& destination = GameObject::Create("Destination");
    // The offset (30, 40) has length 50 and so the direction (0.6, 0.8), the factors expected
    // below; world z becomes the map's y.
    destination.transform.SetPosition({10 + 30, 0, 20 + 40});  // 50 m away, north-east
    auto& marker = destination.AddComponent<MapMarker>();
    marker.markerSprite = Asset<Sprite>::Load("Sprites/MapMarker");
    Seconds(0.6);
    ASSERT_TRUE(marker.marked);
    ASSERT_TRUE(marker.isVisible());
    const Vector3 at = marker.MarkerImage()->transform().LocalPosition();
    // Half the marker's size is taken off the radius, so the whole icon stays inside the rim and
    // not just its centre.
    const float rim = minimap->innerMapRadius - marker.markerSize / 2;
    EXPECT_NEAR(at.x, rim * 0.6f, 1e-3f);
    EXPECT_NEAR(at.y, rim * 0.8f, 1e-3f);
    EXPECT_GE(marker.MarkerImage()->color.a, minimap->minimalOpacity);

    const auto* view = map.GetComponentInChildren<WorldMap>(true);
    ASSERT_NE(view, nullptr);
    // The view takes her x and z as its centre, so her height plays no part.
    EXPECT_EQ(view->centre, Vector2(10, 20));
    EXPECT_FLOAT_EQ(view->range, minimap->radarDistance * minimap->scale);
    EXPECT_FALSE(Log::Contains("error"));
}

}  // namespace
}  // namespace kiko
