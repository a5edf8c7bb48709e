#include "game/CutSceneAudioControls.h"

#include "game/AudioManager.h"

namespace kiko {

// Playing through PlaySound means the sound switch applies, and `AudioManager::Instance` must
// already be set.
void CutSceneAudioControls::OnEnable() { AudioManager::Instance->PlaySound(AC); }

KIKO_COMPONENT(CutSceneAudioControls);

}  // namespace kiko
