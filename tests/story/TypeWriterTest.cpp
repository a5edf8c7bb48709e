// The typewriters: typing on real time, the objective panel hidden after typing, the continue
// button, the text remembered when typing is interrupted, and the story line's completion.

#include "GameTest.h"

#include "shared/GameConstants.h"
#include "story/UI2DTextTypeWriter.h"
#include "story/UI2DTextTypeWriterV_1.h"
#include "story/UIStoryTeller.h"

namespace kiko {
namespace {

constexpr const char* kObjective = "FIND THE KEY NOW";  // 16 characters: 1 s of typing

// Each test builds its label inactive, fills in the text and the typewriter's fields, and then
// activates it. Activation starts the typing, so whatever the typewriter needs must be set before
// it.
class TypeWriters : public test::GameTest {
protected:
    /// An inactive objective panel holding an inactive label with the objective typewriter.
    UI2DTextTypeWriter& MakeObjective(const std::string& text) {
        GameObject& panel = GameObject::Create("MapTutorial");
        GameObject& label = GameObject::Create("MapIdicator");
        // Only the label is switched off, so activating it later is enough to start typing. Its
        // text is in place by then, as the typewriter takes its line from there.
        label.SetActive(false);
        label.transform.SetParent(&panel.transform, false);
        label.AddComponent<Text>().text = text;
        auto& typewriter = label.AddComponent<UI2DTextTypeWriter>();
        typewriter.MapTutorial = &panel;
        return typewriter;
    }
    static std::string Shown(const TypeWriterBase& typewriter) { return typewriter.gameObject().GetComponent<Text>()->text; }
};

TEST_F(TypeWriters, AnObjectiveTypesInOneSecondOfRealTimeAndItsPanelHides3sLaterExceptOnLevel0) {
    // Both levels go through the same timing; only the end differs, since level 0 keeps its panel.
    for (const int level : {3, 0}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameConstants::SetLevels(level);
        UI2DTextTypeWriter& typewriter = MakeObjective(kObjective);
        GameObject& panel = *typewriter.MapTutorial;
        Time::SetTimeScale(0);  // typing does not wait for game time

        typewriter.gameObject().SetActive(true);
        // The first letter is there on activation, before any frame. Another follows every 0.0625
        // s, so 0.5 s adds eight and shows nine characters, the last of them a space.
        EXPECT_EQ(Shown(typewriter), "F");
        Seconds(0.5);
        EXPECT_EQ(Shown(typewriter), "FIND THE ");
        // At 0.95 s the last of the 16 letters, due at 15 x 0.0625 = 0.94 s, is in.
        Seconds(0.45);
        EXPECT_EQ(Shown(typewriter), kObjective);
        // 3.9 s after the start the panel is still up; the next 0.1 s reaches 4 s, which is 1 s of
        // typing and 3 s of reading.
        Seconds(2.95);
        EXPECT_TRUE(panel.ActiveSelf());
        Seconds(0.1);
        EXPECT_EQ(panel.ActiveSelf(), level == 0);
        Destroy(panel);
        Time::SetTimeScale(1);
        Frames(1);
    }
}

TEST_F(TypeWriters, InterruptedTypingResumesWithTheWholeRememberedText) {
    UI2DTextTypeWriter& typewriter = MakeObjective(kObjective);
    GameObject& label = typewriter.gameObject();
    label.SetActive(true);
    // 0.3 s holds four full steps of 0.0625 s, so with the first letter five characters are shown
    // when the label is switched off.
    Seconds(0.3);
    label.SetActive(false);
    EXPECT_EQ(typewriter.storylost, kObjective);
    EXPECT_EQ(Shown(typewriter), "FIND ");

    // With the label emptied, the full line can only come from storylost.
    label.GetComponent<Text>()->text.clear();
    label.SetActive(true);
    EXPECT_EQ(Shown(typewriter), "F");
    Seconds(1);
    EXPECT_EQ(Shown(typewriter), kObjective);

    // Set before it is enabled, a new text is typed instead.
    label.SetActive(false);
    EXPECT_EQ(Shown(typewriter), "") << "a finished label is cleared";
    label.GetComponent<Text>()->text = "GO HOME";
    label.SetActive(true);
    // The seventh and last letter is due after 6 x 0.0625 = 0.375 s.
    Seconds(0.5);
    EXPECT_EQ(Shown(typewriter), "GO HOME");
}

TEST_F(TypeWriters, TheContinueButtonShowsASecondAfterTypingOrAtOnceWithoutALabel) {
    GameObject& button = GameObject::Create("Continue");
    GameObject& label = GameObject::Create("Line");
    label.SetActive(false);
    label.AddComponent<Text>().text = "OKAY";
    auto& typewriter = label.AddComponent<UI2DTextTypeWriter>();
    typewriter.ConitnueButton = &button;
    label.SetActive(true);
    EXPECT_FALSE(button.ActiveSelf());
    // Four letters take 0.25 s and the button waits one second more, so it is due at 1.25 s: still
    // hidden at 1.2 s, shown at 1.3 s.
    Seconds(0.25 + 0.95);
    EXPECT_FALSE(button.ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(button.ActiveSelf());

    button.SetActive(false);
    // This object has no Text, so there is nothing to type and the button shows during activation,
    // with no frame run. It was hidden again just above so that the check means something.
    GameObject& bare = GameObject::Create("Bare");
    bare.SetActive(false);
    bare.AddComponent<UI2DTextTypeWriter>().ConitnueButton = &button;
    bare.SetActive(true);
    EXPECT_TRUE(button.ActiveSelf());
}

TEST_F(TypeWriters, AStoryLineIsCompleted2sOfGameTimeAfterTypingEvenWhenEmpty) {
    // A teller that shows no story of its own: kept inactive, registered by hand.
    GameObject& holder = GameObject::Create("StoryTeller");
    holder.SetActive(false);
    auto& teller = holder.AddComponent<UIStoryTeller>();
    // The line's typewriter reports to the teller through Instance. The holder stays inactive, so
    // the test has to set it.
    UIStoryTeller::Instance = &teller;
    for (const std::string line : {"ONCE", ""}) {
        SCOPED_TRACE("line '" + line + "'");
        teller.StatementCompleted = false;
        GameObject& label = GameObject::Create("Line");
        label.SetActive(false);
        label.AddComponent<Text>().text = line;
        label.AddComponent<UI2DTextTypeWriterV_1>();
        label.SetActive(true);
        const double typing = 0.0625 * static_cast<double>(line.size());
        // "ONCE" is checked at 2.2 s and 2.3 s around its due time of 2.25 s; the empty line, with
        // no typing, at 1.95 s and 2.05 s around 2 s.
        Seconds(typing + 1.95);
        EXPECT_FALSE(teller.StatementCompleted);
        Seconds(0.1);
        EXPECT_TRUE(teller.StatementCompleted);
        EXPECT_EQ(label.GetComponent<Text>()->text, line);
        // Told once: the teller's reset is not undone later.
        teller.StatementCompleted = false;
        Seconds(3);
        EXPECT_FALSE(teller.StatementCompleted);
        Destroy(label);
    }
}

}  // namespace
}  // namespace kiko
