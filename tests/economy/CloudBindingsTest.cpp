// The cloud save panel: key mode and JSON mode on a platform without a cloud store.

#include "GameTest.h"

#include "economy/UIBindings.h"
#include "platform/engine/PrefsStore.h"

namespace kiko {
namespace {

// Each test gets a panel made from the menu template and works it through its buttons, then looks
// at the panel's fields and at what was stored in PlayerPrefs.
class CloudBindings : public test::GameTest {
protected:
    void SetUp() override {
        // The base's set-up goes first, since the lines after it need the engine.
        GameTest::SetUp();
        panel = engine->Instantiate(*engine->LoadTemplate("Menus/CloudBindings")).GetComponent<UIBindings>();
        Frames(1);  // Start binds the buttons
    }
    // A failed ASSERT leaves just this helper, not the test that called it, so the checks after
    // the click still run.
    static void Click(Button& button) { ASSERT_TRUE(button.Click()); }

    Ref<UIBindings> panel;
};

// Saves a choice, changes the panel, then loads: only values that differ at the time of the load
// can show that they were restored.
TEST_F(CloudBindings, KeyModeRestoresTheLevelChoiceAndTheVolumeButNotTheName) {
    panel->nameField->SetText("Mira");
    Click(*panel->lvl3Button);
    // The chosen level is shown by its button being disabled while the others stay enabled.
    EXPECT_FALSE(panel->lvl3Button->interactable);
    EXPECT_TRUE(panel->lvl1Button->interactable);
    panel->volumeSlider->SetValue(0.25f);
    Click(*panel->iCloudSaveButton);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PLAYED"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("USER_NAME"));

    // Level 1 and full volume replace the saved 3 and 0.25, so a load that did nothing would fail
    // below.
    Click(*panel->lvl1Button);
    panel->volumeSlider->SetValue(1);
    Click(*panel->iCloudLoadButton);
    EXPECT_EQ(panel->levelPressed, 3);
    EXPECT_FALSE(panel->lvl3Button->interactable);
    EXPECT_TRUE(panel->lvl1Button->interactable);
    EXPECT_FLOAT_EQ(panel->volumeSlider->value(), 0.25f);
    // No name was stored, so the load empties the field instead of keeping "Mira".
    EXPECT_EQ(panel->nameField->text(), "");
    // The game's own progress is untouched.
    EXPECT_FALSE(PlayerPrefs::HasKey("Levels"));
}

TEST_F(CloudBindings, TheFlagButtonMarksThePurchaseWithoutCoins) {
    Click(*panel->buy500CoinsButton);
    EXPECT_TRUE(panel->isPurchased500Coins);
    EXPECT_FALSE(panel->buy500CoinsButton->interactable);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

TEST_F(CloudBindings, JsonModeSavesNothingHereSoALoadFindsNothing) {
    panel->saveViaJson = true;
    panel->nameField->SetText("Mira");
    Click(*panel->iCloudSaveButton);
    // With no cloud store the save leaves no record under the key, which is why the load below
    // reports nothing found and keeps the name.
    EXPECT_FALSE(PlayerPrefs::HasKey(UIBindings::ICLOUD_KEY));
    Click(*panel->iCloudLoadButton);
    EXPECT_EQ(CountLogged("Nothing Saved with this Key"), 1);
    EXPECT_EQ(panel->nameField->text(), "Mira");
}

TEST_F(CloudBindings, JsonModeLoadsAStoredRecordAndLeavesThePanelAsItWasForOneThatIsNotARecord) {
    panel->saveViaJson = true;
    panel->nameField->SetText("Mira");
    // A number, an array, an object whose name has the wrong type, and text that is not JSON. The
    // third parses well, so the types must be checked before anything on the panel changes.
    for (const char* text : {"5", "[1, 2]", "{\"name\": 7}", "{broken"}) {
        PlayerPrefs::SetString(UIBindings::ICLOUD_KEY, text);
        // Cleared for each text, or the second round would already count two failures.
        Log::ClearCapture();
        Click(*panel->iCloudLoadButton);
        EXPECT_EQ(CountLogged("Data Failed to Load"), 1) << text;
        EXPECT_EQ(panel->nameField->text(), "Mira") << text;
        EXPECT_TRUE(panel->buy500CoinsButton->interactable) << text;
        // Level 1 is the choice the panel starts with.
        EXPECT_EQ(panel->levelPressed, 1) << text;
    }

    PlayerPrefs::SetString(UIBindings::ICLOUD_KEY,
                           R"({"name": "Ada", "isPurchased_500Coins": false, "LevelPlayed": 2, "volume": 0.5})");
    Click(*panel->iCloudLoadButton);
    // The capture was last cleared before the fourth bad text, so this also shows that its failed
    // load did not log "Data Loaded".
    EXPECT_EQ(CountLogged("Data Loaded"), 1);
    EXPECT_EQ(panel->nameField->text(), "Ada");
    EXPECT_FALSE(panel->buy500CoinsButton->interactable);
    EXPECT_EQ(panel->levelPressed, 2);
    EXPECT_FLOAT_EQ(panel->volumeSlider->value(), 0.5f);
}

}  // namespace
}  // namespace kiko
