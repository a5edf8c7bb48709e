// Rectangles: corners in their own space and on the screen through the positions, rotations and
// scales of the object and its parents, the anchored offsets, the canvas scale and the screen's
// shape.

#include "platform/ui/RectTransform.h"

#include "platform/device/Device.h"

#include "TestEngine.h"

namespace kiko {
namespace {

class Rects : public test::EngineTest {
protected:
    static RectTransform& MakeRect(const char* name, Vector2 size, Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name);
        if (parent) object.transform.SetParent(parent, false);
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        return rect;
    }
    static void ExpectCorners(const RectCorners& actual, const RectCorners& expected) {
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("corner " + std::to_string(i));
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f);
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f);
        }
    }
};

TEST_F(Rects, LocalCornersLieAroundTheCentreBeforeOwnScaleAndRotation) {
    RectTransform& rect = MakeRect("Disc", {240, 180});
    rect.transform().SetLocalScale({2, 2, 1});
    rect.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectCorners(rect.GetLocalCorners(), {Vector3(-120, -90, 0), Vector3(-120, 90, 0), Vector3(120, 90, 0), Vector3(120, -90, 0)});
}

TEST_F(Rects, WorldCornersFollowParentsCanvasScaleRotationAndScale) {
    RectTransform& canvasRect = MakeRect("Canvas", {1920, 1080});
    canvasRect.gameObject().AddComponent<Canvas>().scaleFactor = 0.5f;
    RectTransform& map = MakeRect("Map", {200, 100}, &canvasRect.transform());
    map.anchoredPosition = {800, 400};
    RectTransform& icon = MakeRect("Icon", {10, 20}, &map.transform());
    icon.transform().SetLocalPosition({50, 0, 0});

    // Canvas at the origin, scale 0.5: the map's centre at (400, 200), its size halved.
    EXPECT_EQ(map.WorldRect(), (Rect{350, 175, 100, 50}));
    ExpectCorners(icon.GetWorldCorners(), {Vector3(422.5f, 195, 0), Vector3(422.5f, 205, 0), Vector3(427.5f, 205, 0),
                                           Vector3(427.5f, 195, 0)});

    // Turning the map a quarter about the screen's axis carries the icon round its centre and
    // turns the icon's own rectangle too.
    map.transform().SetLocalEulerAngles({0, 0, 90});
    const Rect turned = icon.WorldRect();
    EXPECT_NEAR(turned.center().x, 400, 1e-3f);
    EXPECT_NEAR(turned.center().y, 225, 1e-3f);
    EXPECT_NEAR(turned.width, 10, 1e-3f);
    EXPECT_NEAR(turned.height, 5, 1e-3f);

    // The icon's own scale grows its rectangle about its centre.
    map.transform().SetLocalEulerAngles({0, 0, 0});
    icon.transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(icon.WorldRect(), (Rect{420, 190, 10, 20}));
}

TEST_F(Rects, AChildParentedUnderARectangleKeepsItsLocalPlacement) {
    RectTransform& group = MakeRect("Group", {100, 100});
    group.anchoredPosition = {300, 300};
    RectTransform& icon = MakeRect("Icon", {10, 10});
    icon.transform().SetLocalPosition({20, -20, 0});
    icon.transform().SetParent(&group.transform(), false);
    EXPECT_EQ(icon.WorldRect(), (Rect{315, 275, 10, 10}));
    group.anchoredPosition = {0, 0};
    EXPECT_EQ(icon.WorldRect(), (Rect{15, -25, 10, 10})) << "moves with its parent";
}

// The 1920 × 1080 layout fits the safe area of other screens, scaled uniformly and centred; a
// backdrop covers the whole screen.
TEST_F(Rects, TheLayoutFitsTheSafeAreaOfTheScreen) {
    RectTransform& menu = MakeRect("Menu", {1920, 1080});
    menu.anchoredPosition = {960, 540};
    RectTransform& corner = MakeRect("Corner", {100, 100}, &menu.transform());
    corner.anchoredPosition = {910, 490};  // the top right corner of the layout
    RectTransform& backdrop = MakeRect("Backdrop", {1920, 1080}, &menu.transform());
    backdrop.fillScreen = true;
    struct Case {
        int width, height;
        Rect menu, corner;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}, {1820, 980, 100, 100}},
        {2400, 1080, {240, 0, 1920, 1080}, {2060, 980, 100, 100}},       // wider: bands at the sides
        {1280, 720, {0, 0, 1280, 720}, {1280 - 200 / 3.0f, 720 - 200 / 3.0f, 200 / 3.0f, 200 / 3.0f}},  // smaller
        {2048, 1536, {0, 192, 2048, 1152}, {2048 - 320 / 3.0f, 1344 - 320 / 3.0f, 320 / 3.0f, 320 / 3.0f}},  // 4:3
    };
    auto near = [](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.width - b.width) < 0.01f &&
               std::abs(a.height - b.height) < 0.01f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_TRUE(Screen::SetSize(c.width, c.height));
        EXPECT_TRUE(near(menu.WorldRect(), c.menu));
        EXPECT_TRUE(near(corner.WorldRect(), c.corner));
        const Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        EXPECT_TRUE(near(backdrop.WorldRect(), screen)) << "a backdrop covers the bands beside the layout too";
    }
    EXPECT_FALSE(Screen::SetSize(0, 1080));
}

}  // namespace
}  // namespace kiko
