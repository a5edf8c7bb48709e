// Pointers through the input system into the UI: hit tests, clicks, drags, controls and typing.

#include "TestEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every pointer call it gets.
class Recorder : public PointerHandler {
public:
    // In order of arrival, so a test checks the sequence of calls along with their content.
    std::vector<std::string> calls;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("endDrag", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        // A drag of finger 2 from 100,100 to 150,110 reads "drag#2 150,110 d50,10": pointer,
        // position, then movement.
        calls.push_back(fmt::format("{}#{} {},{} d{},{}", what, e.pointerId, e.position.x, e.position.y, e.delta.x, e.delta.y));
    }
};
KIKO_COMPONENT(Recorder);

class Pointers : public test::EngineTest {
protected:
    /// A UI object centred at `center`, `size` pixels large.
    static GameObject& Element(const std::string& name, Vector2 center, Vector2 size = {100, 50},
                               GameObject* parent = nullptr) {
        GameObject& object = GameObject::Create(name);
        // The parent is set before the position, so `center` is the place on the screen for a
        // child too and not an offset from its parent.
        if (parent) object.transform.SetParent(&parent->transform);
        object.transform.SetPosition({center.x, center.y, 0});
        // The size spreads evenly around the centre: the default 100 by 50 at 100,100 covers 50 to
        // 150 across and 75 to 125 up. The points pressed in the tests are chosen from such
        // ranges.
        object.AddComponent<RectTransform>().sizeDelta = size;
        return object;
    }
    InputState& input() { return engine->Service<InputState>(); }
    /// A finger pressed and lifted at `at`, over two frames.
    void Tap(Vector2 at, int finger = 0) {
        // Press and release are queued together before a frame runs, and neither may be lost.
        // Other fingers already down are left as they are.
        input().TouchDown(finger, at);
        input().TouchUp(finger, at);
        Frames(2);
    }
    static std::shared_ptr<int> Count(CallList& calls) {
        // Shared with the listener, so the test can read the count after this function has
        // returned.
        auto n = std::make_shared<int>(0);
        calls.AddListener([n] { ++*n; });
        return n;
    }
};

TEST_F(Pointers, ATapOnAButtonClicksItOnce) {
    auto& button = Element("Play", {100, 100}).AddComponent<Button>();
    auto clicks = Count(button.onClick);
    // Near a corner, but inside the button's 50 to 150 by 75 to 125.
    Tap({60, 80});
    EXPECT_EQ(*clicks, 1);
    Tap({300, 300});  // beside it
    input().MouseDown({100, 100});
    // The release is 40 pixels from the press but still on the button, so it counts as a click.
    input().MouseUp({140, 120});
    Frames(2);
    EXPECT_EQ(*clicks, 2) << "the mouse clicks the same way";
}

TEST_F(Pointers, NoClickWhenTheButtonCanNotTakeIt) {
    struct Case {
        const char* what;
        std::function<void(Button&)> arrange;
    };
    // The cover spans 70 to 170 by 50 to 150, which takes in the pressed point. The last case
    // changes nothing about the button, because its difference lies in where the finger is lifted.
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"covered by a later image", [](Button&) { Element("Cover", {120, 100}, {100, 100}).AddComponent<Image>(); }},
        {"disabled", [](Button& b) { b.SetEnabled(false); }},
        {"inactive", [](Button& b) { b.gameObject().SetActive(false); }},
        {"released elsewhere", [](Button&) {}},
    };
    for (const Case& c : cases) {
        // Each case begins with an empty scene. Otherwise a cover or button left by an earlier
        // case could take the press.
        StartEngine();
        auto& button = Element("Play", {100, 100}).AddComponent<Button>();
        auto clicks = Count(button.onClick);
        c.arrange(button);
        input().TouchDown(0, {100, 100});
        input().TouchUp(0, std::string_view(c.what) == "released elsewhere" ? Vector2(400, 100) : Vector2(100, 100));
        Frames(2);
        EXPECT_EQ(*clicks, 0) << c.what;
    }
}

TEST_F(Pointers, AnImageThatIgnoresThePointerHidesNothing) {
    auto& button = Element("Play", {100, 100}).AddComponent<Button>();
    auto clicks = Count(button.onClick);
    // Made later at the same spot, so it lies above the button. With raycastTarget left on it
    // would take the press, as the cover does in the test before.
    Element("Glow", {100, 100}).AddComponent<Image>().raycastTarget = false;
    Tap({100, 100});
    EXPECT_EQ(*clicks, 1);
}

TEST_F(Pointers, ACanvasOfAHigherSortingOrderLiesAboveLaterObjects) {
    // A dialog made early under a sorted canvas, then a menu made later over the same spot.
    GameObject& dialog = Element("Dialog", {100, 100});
    // The order applies to the whole subtree: the Close button, a child without a canvas of its
    // own, is lifted with the dialog.
    dialog.AddComponent<Canvas>().sortingOrder = 100;
    auto dialogClicks = Count(Element("Close", {100, 100}, {100, 50}, &dialog).AddComponent<Button>().onClick);
    auto menuClicks = Count(Element("Resume", {100, 100}).AddComponent<Button>().onClick);
    Tap({100, 100});
    EXPECT_EQ(*dialogClicks, 1);
    EXPECT_EQ(*menuClicks, 0);
    // A disabled canvas sorts nothing: hierarchy order again.
    dialog.GetComponent<Canvas>()->SetEnabled(false);
    // With the canvas off, the menu made later is on top and takes the same tap.
    Tap({100, 100});
    EXPECT_EQ(*menuClicks, 1);
}

TEST_F(Pointers, APressOnAChildGoesToTheNearestHandlerAbove) {
    GameObject& play = Element("Play", {100, 100});
    auto clicks = Count(play.AddComponent<Button>().onClick);
    // The icon covers 110 to 150 by 60 to 140, so it reaches beyond the button above and below. It
    // has no click handler, and a press on it passes up to the button on its parent.
    Element("Icon", {130, 100}, {40, 80}, &play).AddComponent<Image>();
    Tap({145, 110});  // on the icon
    Tap({145, 130});  // on the icon's part outside the button
    EXPECT_EQ(*clicks, 2);
}

TEST_F(Pointers, DragsGoToTheElementThatGotTheDown) {
    auto& stick = Element("Stick", {100, 100}).AddComponent<Recorder>();
    auto& other = Element("Other", {300, 100}).AddComponent<Recorder>();
    input().TouchDown(2, {100, 100});
    Frames(1);
    input().TouchMove(2, {150, 110});
    Frames(2);  // a frame without movement sends nothing
    input().TouchMove(2, {290, 100});
    // Move and release fall in the same frame and give one drag. Its movement runs from the last
    // reported point, 150,110, to the release at 300,95, hence 150,-15; the stop at 290,100 is not
    // reported.
    input().TouchUp(2, {300, 95});  // released over the other element
    Frames(2);
    // No click follows, because the finger was lifted off the stick. The up still goes to the
    // stick, and endDrag comes last.
    EXPECT_THAT(stick.calls, ElementsAre("down#2 100,100 d0,0", "drag#2 150,110 d50,10", "drag#2 300,95 d150,-15",
                                         "up#2 300,95 d150,-15", "endDrag#2 300,95 d150,-15"));
    // Being under the released finger is not enough: without the down, this element hears nothing.
    EXPECT_THAT(other.calls, IsEmpty());
}

TEST_F(Pointers, EachFingerIsAPointerOfItsOwn) {
    auto& stick = Element("Stick", {100, 100}).AddComponent<Recorder>();
    auto jumps = Count(Element("Jump", {400, 100}).AddComponent<Button>().onClick);
    input().TouchDown(0, {100, 100});
    Frames(1);
    // The whole tap runs while finger 0 is down. It must neither end that finger's hold on the
    // stick nor show up in the stick's calls.
    Tap({400, 100}, 1);  // while the first finger holds the stick
    input().TouchMove(0, {90, 100});
    input().TouchUp(0, {90, 100});
    Frames(2);
    EXPECT_EQ(*jumps, 1);
    // Unlike a drag that ends elsewhere, this one is released over the stick, so a click comes
    // between up and endDrag.
    EXPECT_THAT(stick.calls, ElementsAre("down#0 100,100 d0,0", "drag#0 90,100 d-10,0", "up#0 90,100 d-10,0",
                                         "click#0 90,100 d-10,0", "endDrag#0 90,100 d-10,0"));
}

TEST_F(Pointers, PointerEventsShowTheEventToTheirCalls) {
    auto& events = Element("Area", {100, 100}).AddComponent<PointerEvents>();
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        // The listeners take no arguments, so they ask the component for the event being handled.
        // `what` is captured by value because it is a parameter of `note`, which has returned by
        // the time the listener runs.
        return [&, what] {
            seen.push_back(fmt::format("{} {},{}", what, events.eventData().position.x, events.eventData().delta.x));
        };
    };
    events.onPointerDown.AddListener(note("down"));
    events.onDrag.AddListener(note("drag"));
    events.onPointerUp.AddListener(note("up"));
    events.onEndDrag.AddListener(note("end"));
    // All three are queued before a frame runs, yet the down keeps its own position, 100, with no
    // movement. The 20 pixels belong to the drag.
    input().MouseDown({100, 100});
    input().MouseMove({120, 100});
    input().MouseUp({120, 100});
    Frames(2);
    EXPECT_THAT(seen, ElementsAre("down 100,0", "drag 120,20", "up 120,20", "end 120,20"));
}

// Closes a panel at once when clicked.
class Closer : public PointerHandler {
public:
    int clicks = 0;
    Ref<GameObject> panel;
    void OnPointerClick(const PointerEventData&) override {
        // Counted first, because the next line destroys the panel and, when this component lies
        // under it, the component too. Nothing of it may be touched after that.
        ++clicks;
        DestroyImmediate(panel.Get());
    }
};
KIKO_COMPONENT(Closer);

TEST_F(Pointers, HandlersMayFailOrCloseTheirOwnPanel) {
    GameObject& panel = Element("Panel", {100, 100});
    GameObject& close = Element("Close", {100, 100}, {100, 50}, &panel);
    // The button is added first. Its failure is logged, and the Closer on the same object must
    // still get its click.
    close.AddComponent<Button>().onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    auto& closer = close.AddComponent<Closer>();
    closer.panel = &panel;
    int closed = 0;
    // An endDrag would follow the click, as the finger moved 5 pixels while down. By then the
    // panel is gone, so this listener must not run.
    close.AddComponent<PointerEvents>().onEndDrag.AddListener([&] { ++closed; });
    input().TouchDown(0, {100, 100});
    input().TouchMove(0, {105, 100});
    input().TouchUp(0, {105, 100});
    Frames(3);
    EXPECT_TRUE(Log::Contains("Exception: listener failed"));
    EXPECT_EQ(GameObject::Find("Panel"), nullptr) << "the failing button stopped only itself";
    EXPECT_EQ(closed, 0) << "no calls reach a destroyed object";
    // The pressed object no longer exists, so this also checks that no earlier press target is
    // still held.
    Tap({100, 100});  // nothing left to press
}

TEST_F(Pointers, SlidersFollowThePointerAndTogglesFlipOnClick) {
    // The slider spans 0 to 200 across, so a press at 50 is a quarter of the way: 0.25 of 10 is
    // 2.5.
    auto& slider = Element("Volume", {100, 100}, {200, 20}).AddComponent<Slider>();
    slider.maxValue = 10;
    auto changes = Count(slider.onValueChanged);
    input().TouchDown(0, {50, 100});  // a quarter along
    Frames(1);
    EXPECT_EQ(slider.value(), 2.5f);
    // The slider keeps the pointer outside its own rectangle and stops at its maximum.
    input().TouchMove(0, {500, 100});  // past the right end
    Frames(1);
    EXPECT_EQ(slider.value(), 10);
    input().TouchUp(0, {500, 100});
    Frames(1);
    // One change for the press and one for the drag. The release at the same point adds none.
    EXPECT_EQ(*changes, 2);

    auto& toggle = Element("Music", {100, 300}).AddComponent<Toggle>();
    Tap({100, 300});
    EXPECT_TRUE(toggle.isOn());
    toggle.interactable = false;
    Tap({100, 300});
    EXPECT_TRUE(toggle.isOn());
    slider.interactable = false;
    // At 190 of 200 the value would become 9.5 if the slider still listened.
    Tap({190, 100});
    EXPECT_EQ(slider.value(), 10);
}

TEST_F(Pointers, AFocusedFieldTakesTypedTextUntilTheEntryEnds) {
    auto& field = Element("Name", {100, 100}).AddComponent<InputField>();
    field.characterLimit = 4;
    auto ends = Count(field.onEndEdit);
    // Text typed while no field has the focus is dropped and not saved for the next one: the field
    // reads "ac" later, without a trace of it.
    input().TypeText("ignored");  // not focused yet
    Frames(1);
    Tap({100, 100});
    EXPECT_TRUE(field.isFocused());
    // The \b is a backspace and removes the "b" before the "c" arrives.
    input().TypeText("ab\bc");
    Frames(1);
    EXPECT_EQ(field.text(), "ac");
    // The literal is split after \xA9 because "f" is a hex digit and would be read as part of the
    // escape. "d" and "é" fill the four characters, "fg" finds no room, and "h" comes after the
    // entry has ended.
    input().TypeText("d\xC3\xA9" "fg\nh");  // stops at the limit; the new line ends the entry
    Frames(1);
    EXPECT_EQ(field.text(), "acd\xC3\xA9");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(*ends, 1);

    auto clicks = Count(Element("Save", {100, 300}).AddComponent<Button>().onClick);
    // Focuses the field again, so that there is an entry for the next tap to end.
    Tap({100, 100});
    Tap({100, 300});  // a press elsewhere ends the entry before the button hears of it
    EXPECT_EQ(*ends, 2);
    // The press that ends the entry is not used up by doing so; it clicks the button as well.
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(engine->Service<EventSystem>().focused(), nullptr);
}

}  // namespace
}  // namespace kiko
