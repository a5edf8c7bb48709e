#pragma once
// Lets a cutscene play a clip through the scene's audio manager whenever its object is enabled.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace kiko {

class CutSceneAudioControls : public Behaviour {
public:
    Clip AC;

    static void Describe(TypeInfo<CutSceneAudioControls>& t) { t.Field("AC", &CutSceneAudioControls::AC); }

    void OnEnable() override;
};

}  // namespace kiko
