/*
 * Plays music through `main`, single effects through `Sounds`, and effects that may overlap
 * through copies of `AS`. The music, sound and typing switches are read from GameConstants at the
 * moment of a call, so a changed switch takes effect on the next call and does not silence what is
 * already playing. Awake publishes the component in `Instance`, and the two start-up hooks at the
 * end look it up again on each call, doing nothing when there is no manager.
 */
#include "game/AudioManager.h"

#include "ads/AdHooks.h"
#include "motion/ThrowControl.h"
#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"
#include "shared/GameConstants.h"

namespace kiko {

void AudioManager::Describe(TypeInfo<AudioManager>& t) {
    t.Field("main", &AudioManager::main);
    t.Field("Sounds", &AudioManager::Sounds);
    t.Field("Gameplay", &AudioManager::Gameplay);
    t.Field("Menus", &AudioManager::Menus);
    t.Field("Victory", &AudioManager::Victory);
    t.Field("HitTree", &AudioManager::HitTree);
    t.Field("ButtonSound", &AudioManager::ButtonSound);
    t.Field("CollecionSound", &AudioManager::CollecionSound);
    t.Field("Yippie", &AudioManager::Yippie);
    t.Field("Dance", &AudioManager::Dance);
    t.Field("TakeDamage", &AudioManager::TakeDamage);
    t.Field("Type", &AudioManager::Type);
    t.Field("DoorKnock", &AudioManager::DoorKnock);
    t.Field("WaterSplash", &AudioManager::WaterSplash);
    t.Field("HitByHurdle", &AudioManager::HitByHurdle);
    t.Field("CookingSound", &AudioManager::CookingSound);
    t.Field("PutBBQstickSuccess", &AudioManager::PutBBQstickSuccess);
    t.Field("PutBBQstickFail", &AudioManager::PutBBQstickFail);
    t.Field("ThrowRock", &AudioManager::ThrowRock);
    t.Field("SuccsfullyHitTheBird", &AudioManager::SuccsfullyHitTheBird);
    t.Field("DogBark", &AudioManager::DogBark);
    t.Field("WolfHowl", &AudioManager::WolfHowl);
    t.Field("Footstep", &AudioManager::Footstep);
    t.Field("Failure", &AudioManager::Failure);
    t.Field("AS", &AudioManager::AS);
    t.Method("PlayBGMusic", &AudioManager::PlayBGMusic);
    t.Method("StopBgMusic", &AudioManager::StopBgMusic);
    t.Method("Keystroke", &AudioManager::Keystroke);
}

void AudioManager::Awake() {
    // The defaults must be stored before PlayBGMusic below, which reads the music switch to decide
    // whether to play.
    if (GameConstants::isFirstTime() == 0) {
        GameConstants::SetSound(1);
        GameConstants::SetMusic(1);
        GameConstants::FirstTime();
    }
    Instance = this;
    PlayBGMusic();
}

void AudioManager::PlayBGMusic() {
    if (GameConstants::GetMusic() == 1) {
        // Scenes 0 and 1 get `Menus` at full volume; scene 2 and up get `Gameplay` at 0.75.
        const int scene = SceneManager::ActiveSceneIndex();
        const bool menus = scene == 0 || scene == 1;
        main->clip = menus ? Menus : Gameplay;
        main->volume = menus ? 1.0f : 0.75f;
        main->Play();
    } else if (main->IsPlaying()) {
        main->Stop();
    }
}

void AudioManager::StopBgMusic() {
    if (main->IsPlaying()) main->Stop();
}

void AudioManager::PlaySound(const Clip& clip) {
    // This comes before the sound check, so with sound off `Dance` still ends the music and no
    // clip takes its place.
    if (clip == Dance) StopBgMusic();
    if (GameConstants::GetSound() != 1) return;
    // `Sounds` holds one clip at a time, so a new effect overwrites the clip of the one before.
    // Effects that must overlap go through PlayCopy.
    Sounds->clip = clip;
    Sounds->Play();
}

void AudioManager::Keystroke() {
    if (GameConstants::GetTyping() == 1) PlayCopy(Type, 0.6f);
}

void AudioManager::KicKFightingSounds(const Clip& clip) { PlayCopy(clip, 1.0f); }

void AudioManager::PlayOverlapping(const Clip& clip, float volume) {
    if (GameConstants::GetSound() == 1) PlayCopy(clip, volume);
}

void AudioManager::PlayCopy(const Clip& clip, float volume) {
    // Clip and volume are written to the template before it is copied, because the copy takes its
    // settings from it. The template keeps them until the next call overwrites both.
    AS->clip = clip;
    AS->volume = volume;
    // The template source is kept inactive; its copy plays on enable and its Destroyer removes it.
    GameObject& copy = Instantiate(AS->gameObject());
    copy.SetActive(true);
}

KIKO_COMPONENT(AudioManager);

// The ad plug-in stops and restarts the background music around its full-screen ads.
KIKO_AT_APP_START([] {
    AdHooks::stopMusic = [] {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->StopBgMusic();
    };
    AdHooks::playMusic = [] {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayBGMusic();
    };
});

// The stone throw's sound, and the bird's after it when it hits.
KIKO_AT_APP_START([] {
    ThrowControl::onThrow = [](bool hit) {
        AudioManager* audio = AudioManager::Instance.Get();
        // A throw in a scene without an audio manager is simply silent.
        if (!audio) return;
        audio->PlaySound(audio->ThrowRock);
        if (hit) audio->PlaySound(audio->SuccsfullyHitTheBird);
    };
});

}  // namespace kiko
