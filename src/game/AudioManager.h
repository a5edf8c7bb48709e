#pragma once
// Music and sound effects of a scene, honouring the music, sound and typing-sound switches.
// Callers go through `Instance` and pass one of its clip fields.

#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class AudioManager : public Behaviour {
public:
    /// The manager of the current scene (the latest created).
    static inline Ref<AudioManager> Instance;

    Ref<AudioSource> main;
    Ref<AudioSource> Sounds;
    Clip Gameplay;
    Clip Menus;
    Clip Victory;
    Clip HitTree;
    Clip ButtonSound;
    Clip CollecionSound;
    Clip Yippie;
    Clip Dance;
    Clip TakeDamage;
    Clip Type;
    Clip DoorKnock;
    Clip WaterSplash;
    Clip HitByHurdle;
    Clip CookingSound;
    Clip PutBBQstickSuccess;
    Clip PutBBQstickFail;
    Clip ThrowRock;
    Clip SuccsfullyHitTheBird;
    Clip DogBark;
    Clip WolfHowl;
    Clip Footstep;
    Clip Failure;
    /// The inactive template source whose copies play overlapping one-shots and remove themselves.
    Ref<AudioSource> AS;

    static void Describe(TypeInfo<AudioManager>& t);

    /// Writes the audio defaults on a fresh install, registers, and starts the scene's music.
    void Awake() override;
    /// With music on, (re)starts the scene's music from its beginning; otherwise stops it.
    void PlayBGMusic();
    void StopBgMusic();
    /// Plays an effect on `Sounds` when sound is on; `Dance` stops the music first in any case.
    void PlaySound(const Clip& clip);
    /// One typewriter keystroke, when typing sounds are on (the sound switch is not consulted).
    void Keystroke();
    /// A fight hit that may overlap the others (the sound switch is not consulted).
    void KicKFightingSounds(const Clip& clip);
    /// An effect that may overlap the others (a footstep), when sound is on.
    void PlayOverlapping(const Clip& clip, float volume);

private:
    void PlayCopy(const Clip& clip, float volume);
};

}  // namespace kiko
