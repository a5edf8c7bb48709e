/*
 * Drives the pause menu around two pieces of shared state: the stored settings and level in
 * GameConstants, and the static SkipLevel flag. Awake takes the time stop, paints the menu and
 * reports the pause to the ad controller; each switch stores its new value and then calls SetUI,
 * which repaints from storage. Resume returns to the running level, while Home and restart load a
 * scene. A skip spans two steps: SkipLevelListener raises the flag and asks for an ad, and the
 * steps registered at the end of the file pay or undo it later.
 */
#include "game/PauseListener.h"

#include "ads/AdController.h"
#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "game/PluginCallBackTest.h"
#include "shared/GameConstants.h"
#include "shared/LevelCatalogue.h"

namespace kiko {
namespace {

void ButtonSound() { AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound); }

}  // namespace

void PauseListener::Describe(TypeInfo<PauseListener>& t) {
    t.Field("SoundOn", &PauseListener::SoundOn);
    t.Field("SoundOff", &PauseListener::SoundOff);
    t.Field("MusicOn", &PauseListener::MusicOn);
    t.Field("MusicOff", &PauseListener::MusicOff);
    t.Field("SkipLevelButton", &PauseListener::SkipLevelButton);
    t.Field("Objective", &PauseListener::Objective);
    t.Method("Resume", &PauseListener::Resume);
    t.Method("Home", &PauseListener::Home);
    t.Method("restart", &PauseListener::restart);
    t.Method("SoundClickListener", &PauseListener::SoundClickListener);
    t.Method("MusicClickListener", &PauseListener::MusicClickListener);
    t.Method("SkipLevelListener", &PauseListener::SkipLevelListener);
    t.Method("SetUI", &PauseListener::SetUI);
}

void PauseListener::Awake() {
    m_timeStop.Take();
    LevelObjective = LevelCatalogue::Objectives();
    SetUI();
    const int level = GameConstants::GetLevel();
    // An index outside the catalogue is logged and leaves the text as it was, so the menu still
    // opens and can be left.
    if (level >= 0 && static_cast<std::size_t>(level) < LevelObjective.size())
        Objective->text = LevelObjective[static_cast<std::size_t>(level)];
    else
        Log::Error("No objective for level " + std::to_string(level) + " in " + gameObject().Path());
    AdConstants::currentState = AdConstants::States::OnPause;
    AdController::instance->ChangeState();
}

void PauseListener::SetUI() {
    // With ten levels the last index is 9: level 8 still offers the skip, level 9 does not.
    const int level = GameConstants::GetLevel();
    // Nothing follows the last level to skip to.
    SkipLevelButton->SetActive(level < LevelCatalogue::Count() - 1);
    const bool music = GameConstants::GetMusic() == 1;
    MusicOn->SetActive(music);
    MusicOff->SetActive(!music);
    const bool sound = GameConstants::GetSound() == 1;
    SoundOn->SetActive(sound);
    SoundOff->SetActive(!sound);
}

void PauseListener::Resume() {
    ButtonSound();
    GamePlayManager& gameplay = *GamePlayManager::Instance;
    gameplay.PlayHud().SetActive(true);
    // The pause hid the objective: play resumes with it on screen again.
    gameplay.ShowCurrentObjective();
    Destroy(gameObject());
    m_timeStop.Release();
}

void PauseListener::Home() {
    ButtonSound();
    m_timeStop.Release();
    SceneManager::LoadScene(1);
}

void PauseListener::restart() {
    ButtonSound();
    m_timeStop.Release();
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

void PauseListener::SoundClickListener() {
    // Any value but 1 switches to 1, the same test as in SetUI, so icon and stored value agree
    // after a press.
    GameConstants::SetSound(GameConstants::GetSound() != 1 ? 1 : 0);
    ButtonSound();  // heard only when sound is now on
    SetUI();
}

void PauseListener::MusicClickListener() {
    GameConstants::SetMusic(GameConstants::GetMusic() != 1 ? 1 : 0);
    AudioManager::Instance->PlayBGMusic();
    SetUI();
}

void PauseListener::SkipLevelListener() {
    // Pressed again while the first request waits for its ad to load, it asks again: the ad
    // controller shows one ad at a time, so the skip is paid once.
    SkipLevel = true;
    AdConstants::currentState = AdConstants::States::OnRewarded;
    AdController::instance->ChangeState();
}

KIKO_COMPONENT(PauseListener);

// The reload closes the pause menu, which releases its stop of game time.
KIKO_REWARDED_FEATURE(SkipLevel, {[] { return PauseListener::SkipLevel; },
                                  [] {
                                      // Cleared first, so that a later reward is not taken for
                                      // this skip again.
                                      PauseListener::SkipLevel = false;
                                      // With level 4 stored and 4 the furthest, both become 5;
                                      // with 7 the furthest, only the stored level moves, so
                                      // skipping an early level never lowers progress.
                                      const int next = GameConstants::GetLevel() + 1;
                                      if (next > GameConstants::GetMaxLevelPlayed()) GameConstants::SetMaxLevelPlayed(next);
                                      GameConstants::SetLevels(next);
                                      SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
                                  },
                                  [] { PauseListener::SkipLevel = false; }});

}  // namespace kiko
