/*
 * Makes the listener enabled last the current one; disabling it clears the service's listener
 * without bringing back an earlier one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"

namespace kiko {

void AudioListener::OnEnable() { Engine::Current().Service<Audio>().SetListener(this); }

void AudioListener::OnDisable() {
    Audio& audio = Engine::Current().Service<Audio>();
    if (audio.Listener() == this) audio.SetListener(nullptr);
}

KIKO_COMPONENT(AudioListener);

}  // namespace kiko
