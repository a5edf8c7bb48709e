// The story teller: automatic and manual advance, the waits of a step, Next during typing, pages
// with two pictures, an empty story, and the two ways it ends (the main menu or a level's
// opening cutscene).

#include "MenuTest.h"

#include "game/MainMenumanager.h"
#include "platform/ui/RectTransform.h"
#include "story/UIStoryTeller.h"

#include <fstream>

namespace kiko {
namespace {

const std::string kForty = "Kiko and Pip ran down the hill together";  // 40 characters with the dot below

class StoryTeller : public test::MenuTest {
protected:
    void SetUp() override {
        MainMenumanager::FromMainMenu = false;
        MenuTest::SetUp();
        ToMainMenu();
    }
    void TearDown() override {
        MenuTest::TearDown();
        MainMenumanager::FromMainMenu = false;
    }
    /// Opens the shipped story teller with `pages` (the Story field as JSON) in place of its story.
    UIStoryTeller& Tell(const Json& pages) {
        std::ifstream in(std::filesystem::path(KIKO_ASSETS_DIR) / "Resources/Menus/StoryTeller.json");
        Json menu = Json::parse(in);
        for (Json& component : menu["components"])
            if (component["type"] == "UIStoryTeller") {
                component["Story"] = pages;
                component["LevelStartCutscene"] = "Cutscene";
            }
        menu["children"].push_back(Json{{"name", "Cutscene"}, {"active", false}});
        static int serial = 0;
        const std::string name = "Test/Story" + std::to_string(++serial);
        overlay.Write("Resources/" + name + ".json", menu.dump());
        Instantiate(Resources::Load(name));
        return *UIStoryTeller::Instance;
    }
    static Json Line(const std::string& text) { return Json{{"Render_Line", text}}; }
    static Json Picture(const std::string& sprite) { return Json{{"Renderers", "Sprites/Story/" + sprite}, {"Anim", nullptr}}; }
    static Json Page(Json pictures, Json lines) { return Json{{"Images", std::move(pictures)}, {"RenderesText", std::move(lines)}}; }
    static std::string Shown(const UIStoryTeller& teller) {
        const GameObject* line = teller.InstantiatedText.Get();
        return line ? line->GetComponent<Text>()->text : "(none)";
    }
    static std::string Picture(const UIStoryTeller& teller) {
        const GameObject* picture = teller.InstantiatedImage.Get();
        return picture ? picture->GetComponent<Image>()->sprite.Path() : "(none)";
    }
};

TEST_F(StoryTeller, AFreshInstallAdvancesByItselfWithoutTypingSounds) {
    UIStoryTeller& teller = Tell(Json::array({Page(Json::array(), Json::array({Line(kForty + ".")}))}));
    EXPECT_EQ(teller.Get_Auto(), 1);
    EXPECT_EQ(teller.AutoText->text, "Auto");
    EXPECT_EQ(teller.TypingImg->sprite, teller.OFF);
    EXPECT_FALSE(teller.Skip->ActiveSelf());
    teller.Typing();
    EXPECT_EQ(UIStoryTeller::GetTyping(), 1);
    EXPECT_EQ(teller.TypingImg->sprite, teller.ON);
}

TEST_F(StoryTeller, AFortyCharacterLineMovesOnAfterEightSeconds) {
    ASSERT_EQ(kForty.size() + 1, 40u);
    UIStoryTeller& teller = Tell(Json::array({Page(Json::array(), Json::array({Line(kForty + "."), Line("The next line.")}))}));
    Seconds(7.9);
    EXPECT_EQ(Shown(teller), kForty + ".");
    Seconds(0.2);
    EXPECT_EQ(teller.TextIndex, 2);
    EXPECT_TRUE(Shown(teller).starts_with("T")) << Shown(teller);  // the next line is typing
}

TEST_F(StoryTeller, APageWithTwoPicturesAndOneLineTakesThreeSteps) {
    UIStoryTeller& teller = Tell(Json::array({Page(Json::array({Picture("Puppy"), Picture("Meadow")}), Json::array({Line("Short line.")})),
                                              Page(Json::array(), Json::array({Line("Second page.")}))}));
    EXPECT_EQ(Picture(teller), "Sprites/Story/Puppy");
    EXPECT_EQ(teller.InstantiatedImage->GetComponent<RectTransform>()->sizeDelta, (Vector2{700, 350}));
    // Typed in 0.7 s, read 2 s later, seen at the 3 s check, 2 s more: step 2 at 5 s.
    Seconds(4.9);
    EXPECT_EQ(Picture(teller), "Sprites/Story/Puppy");
    Seconds(0.2);
    EXPECT_EQ(Picture(teller), "Sprites/Story/Meadow");
    EXPECT_EQ(teller.InstantiatedImage->GetComponent<RectTransform>()->sizeDelta, (Vector2{1400, 700}));
    EXPECT_EQ(Shown(teller), "Short line.");
    // A picture alone stays 3 s; then the page closes and the next one starts at once.
    Seconds(2.8);
    EXPECT_EQ(teller.StoryIndex, 0);
    Seconds(0.2);
    EXPECT_EQ(teller.StoryIndex, 1);
    EXPECT_TRUE(Shown(teller).starts_with("S")) << Shown(teller);
}

TEST_F(StoryTeller, SwitchingToManualLetsTheStepFinishAndBackToAutoStartsOneAtOnce) {
    UIStoryTeller& teller = Tell(Json::array({Page(Json::array(), Json::array({Line("First line."), Line("Second line."), Line("Third line.")}))}));
    teller.IsAuto();
    EXPECT_EQ(teller.AutoText->text, "MANUAL");
    EXPECT_EQ(teller.Get_Auto(), 0);
    Seconds(10);
    EXPECT_FALSE(teller.CR_Running);
    EXPECT_EQ(Shown(teller), "First line.");
    teller.IsAuto();
    EXPECT_EQ(teller.AutoText->text, "AUTO");
    EXPECT_TRUE(teller.CR_Running);
    Frames(1);
    EXPECT_EQ(teller.TextIndex, 2);
    // Next does nothing in automatic mode.
    teller.NextStory();
    EXPECT_EQ(teller.TextIndex, 2);
}

TEST_F(StoryTeller, NextDuringTypingShowsTheNextLineAndPictureAtOnce) {
    PlayerPrefs::SetInt("IS_Auto_Story_Teller", 0);
    UIStoryTeller& teller = Tell(Json::array({Page(Json::array({Picture("Rain"), Picture("Shelter")}),
                                                   Json::array({Line("A long line that is still typing."), Line("Then this one.")}))}));
    EXPECT_EQ(teller.AutoText->text, "MANUAL");
    Seconds(0.5);
    EXPECT_NE(Shown(teller), "A long line that is still typing.");
    teller.NextStory();
    Frames(1);
    EXPECT_EQ(Picture(teller), "Sprites/Story/Shelter");
    EXPECT_EQ(teller.TextIndex, 2);
    EXPECT_EQ(teller.transform().Children().size(), 5u);  // pictures, lines, buttons, stages, cutscene
    EXPECT_EQ(teller.TextPrent->Children().size(), 2u);   // the template and one line
    Seconds(12);
    EXPECT_EQ(Shown(teller), "Then this one.");
    EXPECT_FALSE(teller.CR_Running);
}

TEST_F(StoryTeller, AnEmptyStoryEndsAtOnce) {
    // Inside a level: an interstitial is asked for and the opening cutscene takes over.
    UIStoryTeller& level = Tell(Json::array());
    GameObject* cutscene = level.LevelStartCutscene.Get();
    ASSERT_TRUE(cutscene);
    EXPECT_TRUE(cutscene->ActiveSelf());
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnPlaying);
    Frames(1);
    EXPECT_FALSE(UIStoryTeller::Instance);
    // From the main menu: back to it, with the header.
    Destroy(GameObject::Find("MainMenu(Clone)"));
    Destroy(GameObject::Find("Header(Clone)"));
    Frames(1);
    MainMenumanager::FromMainMenu = true;
    Tell(Json::array());
    EXPECT_FALSE(MainMenumanager::FromMainMenu);
    Frames(1);
    EXPECT_TRUE(MenuTest::Shown("MainMenu(Clone)"));
    EXPECT_TRUE(MenuTest::Shown("Header(Clone)"));
    EXPECT_FALSE(UIStoryTeller::Instance);
}

}  // namespace
}  // namespace kiko
