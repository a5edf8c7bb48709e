// Music and effects against the music, sound and typing switches.

#include "GameTest.h"

#include "game/AudioManager.h"
#include "shared/GameConstants.h"
#include "story/UIStoryTeller.h"

namespace kiko {
namespace {

// Each test loads a scene by index, sets switches through GameConstants or UIStoryTeller, calls
// the manager, then inspects its audio sources. Manager() dereferences the static
// AudioManager::Instance, so every test loads a scene before calling it.
class Audio : public test::GameTest {
protected:
    AudioManager& Manager() { return *AudioManager::Instance; }
    // Counts objects by exact name, each match adding 1; returning true keeps the walk going past
    // the first match.
    int Copies() {
        int n = 0;
        engine->ForEachObject([&](GameObject& o) {
            n += o.Name() == "OneShot(Clone)";
            return true;
        });
        return n;
    }
};

TEST_F(Audio, AFreshInstallTurnsMusicAndSoundOnAndStartsTheMenuMusic) {
    engine->LoadSceneNow(0);
    EXPECT_EQ(GameConstants::GetMusic(), 1);
    EXPECT_EQ(GameConstants::GetSound(), 1);
    EXPECT_EQ(GameConstants::isFirstTime(), 1);
    EXPECT_TRUE(Manager().main->IsPlaying());
    EXPECT_EQ(Manager().main->clip, Manager().Menus);
    EXPECT_FLOAT_EQ(Manager().main->volume, 1.0f);
}

TEST_F(Audio, SwitchedOffMusicStopsAndSwitchedOnRestartsFromTheBeginning) {
    engine->LoadSceneNow(0);
    Seconds(2);
    // The position must be well past zero here, or the zero check at the end could not tell a
    // restart from a resume.
    EXPECT_GT(Manager().main->PlayPosition(), 1.9f);
    GameConstants::SetMusic(0);
    Manager().PlayBGMusic();
    EXPECT_FALSE(Manager().main->IsPlaying());
    GameConstants::SetMusic(1);
    Manager().PlayBGMusic();
    EXPECT_TRUE(Manager().main->IsPlaying());
    // Exact zero holds because no frame runs after PlayBGMusic.
    EXPECT_EQ(Manager().main->PlayPosition(), 0.0f);
}

TEST_F(Audio, TheGameplaySceneGetsItsOwnMusicQuieter) {
    engine->LoadSceneNow(2);
    EXPECT_EQ(Manager().main->clip, Manager().Gameplay);
    EXPECT_FLOAT_EQ(Manager().main->volume, 0.75f);
}

TEST_F(Audio, DanceStopsTheMusicEvenWithSoundOffAndOnlyTheLastEffectPlays) {
    engine->LoadSceneNow(0);
    GameConstants::SetSound(0);
    Manager().PlaySound(Manager().Dance);
    EXPECT_FALSE(Manager().main->IsPlaying());
    EXPECT_FALSE(Manager().Sounds->IsPlaying());

    GameConstants::SetSound(1);
    // Both effects go through the one Sounds source with no frame between them, so the second clip
    // replaces the first.
    Manager().PlaySound(Manager().HitTree);
    Manager().PlaySound(Manager().Yippie);
    EXPECT_EQ(Manager().Sounds->clip, Manager().Yippie);
    EXPECT_TRUE(Manager().Sounds->IsPlaying());
}

TEST_F(Audio, KeystrokesFollowTheTypingSwitchNotTheSoundSwitchAndRemoveThemselves) {
    engine->LoadSceneNow(0);
    Manager().Keystroke();
    EXPECT_EQ(Copies(), 0);  // typing sounds are off by default

    UIStoryTeller::SetTyping(1);
    // With sound off and typing on, the two copies can only be due to the typing switch.
    GameConstants::SetSound(0);
    Manager().Keystroke();
    Manager().Keystroke();
    EXPECT_EQ(Copies(), 2);
    auto* copy = GameObject::Find("OneShot(Clone)")->GetComponent<AudioSource>();
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(copy->clip, Manager().Type);
    EXPECT_FLOAT_EQ(copy->volume, 0.6f);
    Seconds(1.05);
    EXPECT_EQ(Copies(), 0);

    // The count was just zero, so Find can only return the copy made here, although the sound
    // switch is still off.
    Manager().KicKFightingSounds(Manager().TakeDamage);
    EXPECT_FLOAT_EQ(GameObject::Find("OneShot(Clone)")->GetComponent<AudioSource>()->volume, 1.0f);
}

}  // namespace
}  // namespace kiko
