// UI controls on their own: image fill and native size, slider, toggle and input field values,
// and controls read from a template.

#include "TestEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Each test sets values directly on components, without pointer input, and reads back what the
// control made of them.
class Controls : public test::EngineTest {
protected:
    template <class T>
    T& Make() {
        // The object is named after its component's type, which is why the message about an image
        // without a RectTransform ends in "Image".
        return GameObject::Create(TypeOf<T>().name).template AddComponent<T>();
    }
    /// A counter of a call list's calls.
    static std::shared_ptr<int> Count(CallList& calls) {
        // The listener and the test share the counter, so it stays valid after this function
        // returns and whichever of the two goes first.
        auto n = std::make_shared<int>(0);
        calls.AddListener([n] { ++*n; });
        return n;
    }
};

TEST_F(Controls, FillAmountIsClampedToZeroToOne) {
    auto& image = Make<Image>();
    EXPECT_EQ(image.fillAmount(), 1);
    // One value inside the range and one beyond each end. Both the 1.5 and the -0.5 come back as
    // the nearer end.
    for (auto [set, read] : {std::pair{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.5f, 0.0f}}) {
        image.SetFillAmount(set);
        EXPECT_EQ(image.fillAmount(), read) << set;
    }
}

TEST_F(Controls, NativeSizeComesFromTheSprite) {
    assets.Write("Sprites/Coin.json", R"({ "width": 64, "height": 32 })");
    auto& image = Make<Image>();
    image.SetNativeSize();  // no sprite: nothing to do, nothing to say
    // With a sprite but no RectTransform there is a size and nowhere to put it. This is the case
    // that is logged.
    image.sprite = Asset<Sprite>::Load("Sprites/Coin");
    image.SetNativeSize();
    EXPECT_TRUE(Log::Contains("Can not set the native size of an image without a RectTransform: Image"));

    auto& rect = image.gameObject().AddComponent<RectTransform>();
    image.SetNativeSize();
    // The sprite's 64 by 32 pixels become the rectangle's size one to one.
    EXPECT_EQ(rect.sizeDelta, Vector2(64, 32));
}

TEST_F(Controls, SliderValueIsClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set, read;
    };
    // The whole-number cases round to the nearest: 3.4 reads 3 and 9.6 reads 10, while 7.2 is held
    // to the maximum of 5. The last two give the range backwards, from 1 to 0: it still bounds 3
    // to 1 and leaves 0.5 alone.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},       {0, 1, false, -1, 0},  {0, 10, true, 3.4f, 3},
        {0, 10, true, 9.6f, 10},     {-5, 5, true, 7.2f, 5}, {1, 0, false, 3, 1},   {1, 0, false, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // A new slider for each case, so the range and value of the last one have no say.
        auto& slider = Make<Slider>();
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValue(c.set);
        EXPECT_EQ(slider.value(), c.read) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(Controls, SliderNotifiesOnlyRealChanges) {
    auto& slider = Make<Slider>();
    std::vector<float> seen;
    // The listener gets no argument and reads the slider, so the new value must be in place before
    // the listeners are called.
    slider.onValueChanged.AddListener([&] { seen.push_back(slider.value()); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(3);  // clamps to 1
    slider.SetValue(5);  // still 1
    slider.SetValueWithoutNotify(0.2f);
    EXPECT_EQ(slider.value(), 0.2f);
    // The value is read through the current range: 0.2 reads as 0.1 as soon as the maximum drops,
    // without SetValue and without a notification.
    slider.maxValue = 0.1f;  // the range narrows under the value
    EXPECT_EQ(slider.value(), 0.1f);
    EXPECT_THAT(seen, ElementsAre(0.5f, 1.0f));
}

TEST_F(Controls, ToggleNotifiesOnlyRealChanges) {
    auto& toggle = Make<Toggle>();
    auto changes = Count(toggle.onValueChanged);
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    // A silent change is still a change of state, so the SetIsOn(true) below is a real one and
    // brings the count to 2. The repeated true above adds nothing.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    toggle.SetIsOn(true);
    EXPECT_EQ(*changes, 2);
}

TEST_F(Controls, InputFieldTextIsCutToTheLimitInCharacters) {
    auto& field = Make<InputField>();
    auto changes = Count(field.onValueChanged);
    field.characterLimit = 3;
    field.SetText("h\xC3\xA9llo");  // "héllo": é is two bytes, one character
    // Three characters, four bytes. A cut by bytes would have dropped the "l".
    EXPECT_EQ(field.text(), "h\xC3\xA9l");
    field.SetText("h\xC3\xA9l-and-more");  // cut to the same text: no change
    // A limit of zero means no limit.
    field.characterLimit = 0;
    field.SetTextWithoutNotify("no limit at all");
    EXPECT_EQ(field.text(), "no limit at all");
    // Only the first SetText counts: the second led to the same text, and the last change was made
    // without notifying.
    EXPECT_EQ(*changes, 1);
}

// Records the slider's value each time its binding calls it.
class VolumeProbe : public Behaviour {
public:
    Ref<Slider> slider;
    std::vector<float> values;
    // The template below refers to these names as text, in the probe's "slider" key and in the
    // binding's "method", so a rename must be made in both places.
    static void Describe(TypeInfo<VolumeProbe>& t) {
        t.Field("slider", &VolumeProbe::slider);
        t.Method("OnVolume", &VolumeProbe::OnVolume);
    }
    void OnVolume() { values.push_back(slider->value()); }
};
KIKO_COMPONENT(VolumeProbe);

TEST_F(Controls, ControlsFromATemplate) {
    // The sprite has to be in the assets before the template that names it is loaded.
    assets.Write("Sprites/Bar.json", R"({ "width": 200, "height": 20 })");
    assets.Write("Resources/Hud.json", R"({
      "components": [ { "type": "RectTransform", "anchoredPosition": [100, 200] },
                      { "type": "VolumeProbe", "slider": "Volume" } ],
      "children": [
        { "name": "Health", "position": [50, 60, 0],
          "components": [ { "type": "RectTransform", "anchoredPosition": [10, 0], "sizeDelta": [40, 10] },
                          { "type": "Image", "sprite": "Sprites/Bar", "fillAmount": 3, "color": [1, 0, 0],
                            "raycastTarget": false } ] },
        { "name": "Volume",
          "components": [ { "type": "RectTransform" },
                          { "type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 3,
                            "onValueChanged": [ { "target": ".", "component": "VolumeProbe", "method": "OnVolume" } ] } ] }
      ]
    })");
    const GameObject* prototype = Resources::Load("Hud");
    // On failure the last data error is printed, as that is likely to say what is wrong with the
    // template.
    ASSERT_NE(prototype, nullptr) << (engine->DataErrors().empty() ? "" : engine->DataErrors().back());
    GameObject& hud = Instantiate(*prototype);

    auto* image = hud.transform.Find("Health")->Owner().GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite->width, 200);
    EXPECT_EQ(image->fillAmount(), 1) << "a fill set in data reads clamped";
    // The template gives three colour components; alpha is then 1.
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(image->raycastTarget);
    auto* rect = image->gameObject().GetComponent<RectTransform>();
    // The parent sits at 100,200. The child's position adds 50,60 and its anchored position 10,0,
    // so the centre is 160,260. Half of the 40 by 10 size taken off gives the corner 140,255.
    EXPECT_EQ(rect->WorldRect(), (Rect{140, 255, 40, 10})) << "offset from the parent's centre";
    image->SetNativeSize();
    EXPECT_EQ(rect->sizeDelta, Vector2(200, 20));

    auto* slider = hud.transform.Find("Volume")->Owner().GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 3);
    // With wholeNumbers set in the template, 7.6 becomes 8.
    slider->SetValue(7.6f);
    auto* probe = hud.GetComponent<VolumeProbe>();
    // The single entry shows that reading the value 3 from the template did not call the binding.
    // The binding's target "." is the template's root, where the probe is, and not the slider's
    // own object.
    EXPECT_THAT(probe->values, ElementsAre(8.0f));
    EXPECT_EQ(probe->slider.Get(), slider) << "the clone's fields point into the clone";
    // Calls made through the clone's binding must not reach the prototype it was made from.
    EXPECT_TRUE(prototype->GetComponent<VolumeProbe>()->values.empty());
}

}  // namespace
}  // namespace kiko
