// The settings menu's switches and the reset of activities, from the main menu.

#include "MenuTest.h"

#include "economy/SettingsManager.h"
#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/LevelManager.h"
#include "platform/ui/Button.h"
#include "story/UIStoryTeller.h"

namespace kiko {
namespace {

// Menus are worked by the paths of their objects, and their state is read from what is shown as
// well as from the stored values.
class Settings : public test::MenuTest {
protected:
    void Click(std::string_view path) { ASSERT_TRUE(At(path).GetComponent<Button>()->Click()); }
    void OpenSettings() {
        ToMainMenu();
        Click("MainMenu(Clone)/Buttons/Settings");
    }
    // Reads a switch from its icons, not from the stored setting. The check inside is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    [[nodiscard]] static bool On(std::string_view pair) {
        const std::string base = "Settings(Clone)/" + std::string(pair);
        const bool on = Shown(base + "/On");
        EXPECT_NE(on, Shown(base + "/Off")) << pair << ": exactly one icon of the pair shows";
        return on;
    }
};

TEST_F(Settings, AFreshInstallShowsMusicAndSoundOnAndTypingOffAndEachSwitchFlipsItsIcons) {
    OpenSettings();
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
    EXPECT_TRUE(On("Music"));
    EXPECT_TRUE(On("Sound"));
    EXPECT_FALSE(On("TypeSound"));

    // The sound goes off and, further down, on again, with the typing switch flipped in between;
    // the typing switch has to work while the sound is off.
    Click("Settings(Clone)/Sound");
    EXPECT_EQ(GameConstants::GetSound(), 0);
    EXPECT_FALSE(On("Sound"));
    Click("Settings(Clone)/TypeSound");
    EXPECT_EQ(UIStoryTeller::GetTyping(), 1);
    EXPECT_TRUE(On("TypeSound"));
    Click("Settings(Clone)/Sound");
    EXPECT_TRUE(On("Sound"));
    // Sound back on: the button's own sound is heard.
    EXPECT_EQ(AudioManager::Instance->Sounds->clip, AudioManager::Instance->ButtonSound);
    EXPECT_TRUE(AudioManager::Instance->Sounds->IsPlaying());

    Click("Settings(Clone)/Back");
    Frames(1);
    EXPECT_FALSE(Shown("Settings(Clone)"));
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
}

TEST_F(Settings, MusicOffStopsTheMenuMusicAtOnceAndOnRestartsItFromTheBeginning) {
    OpenSettings();
    AudioSource& music = *AudioManager::Instance->main;
    Seconds(1);
    ASSERT_TRUE(music.IsPlaying());
    // The music has to be well past its start, or the position of 0 below could not tell a restart
    // from a resume.
    ASSERT_GT(music.PlayPosition(), 0.5f);
    Click("Settings(Clone)/Music");
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(On("Music"));
    Click("Settings(Clone)/Music");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.clip, AudioManager::Instance->Menus);
    // An exact comparison works because no frame runs between the click and this line.
    EXPECT_EQ(music.PlayPosition(), 0.0f);
    EXPECT_TRUE(On("Music"));
}

TEST_F(Settings, ResetLocksEveryLevelButTheFirstAndKeepsCoinsCharactersAndTheCurrentLevel) {
    // Values other than those of a fresh install, set before the menu opens, so that both what the
    // reset clears and what it keeps can be seen.
    GameConstants::SetMaxLevelPlayed(12);
    GameConstants::SetLevels(12);
    GameConstants::SetCoins(340);
    CharactercutsomizationManager::UnlockPlayer(2);
    OpenSettings();
    Click("Settings(Clone)/Reset");
    ASSERT_TRUE(Shown("ResetActivites(Clone)"));
    // Declining comes first and must leave the 12 in place; the same path with Yes then clears it.
    Click("ResetActivites(Clone)/No");
    Frames(1);
    EXPECT_FALSE(Shown("ResetActivites(Clone)"));
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 12);

    Click("Settings(Clone)/Reset");
    Click("ResetActivites(Clone)/Yes");
    Frames(1);
    EXPECT_FALSE(Shown("ResetActivites(Clone)"));
    EXPECT_TRUE(Shown("Settings(Clone)"));
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 0);
    // The current level outlives the reset and changes only when Play is used at the end, where it
    // becomes 0.
    EXPECT_EQ(GameConstants::GetLevel(), 12);
    EXPECT_EQ(GameConstants::GetCoins(), 340);
    EXPECT_EQ(CharactercutsomizationManager::IsPlayerUnlock(2), 1);

    Click("Settings(Clone)/Back");
    Click("MainMenu(Clone)/Buttons/Levels");
    const auto& select = *At("LevelSelection(Clone)").GetComponent<LevelManager>();
    // Levels count from 0 here: lock 0 must be hidden and locks 1 to 19 shown.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(select.Locks[static_cast<std::size_t>(i)]->ActiveSelf(), i > 0) << "level " << i;
    Click("LevelSelection(Clone)/Back");
    Frames(1);
    // Play starts from the furthest unlocked level, now the first.
    Click("MainMenu(Clone)/Buttons/Play");
    Frames(1);
    // Play leads to the choice of character first; Next goes on to the level.
    Click("CharacterCustomization(Clone)/Buttons/Next");
    Frames(2);
    // Index 0 belongs to the template Level1, one less than the number in its name.
    EXPECT_EQ(GameConstants::GetLevel(), 0);
    EXPECT_TRUE(Shown("Level1(Clone)"));
}

}  // namespace
}  // namespace kiko
