#pragma once
// The start-up loader of the loading scene: gives a fresh install the default outfit, and loads
// the menu scene `delay` seconds of game time after its first frame.

#include "platform/engine/Behaviour.h"

#include <string>

namespace kiko {

class LoadSceneManager : public Behaviour {
public:
    float delay = 3;
    std::string sceneName = "MainMenu";

    static void Describe(TypeInfo<LoadSceneManager>& t) {
        t.Field("delay", &LoadSceneManager::delay);
        t.Field("sceneName", &LoadSceneManager::sceneName);
        t.Method("LoadScene", &LoadSceneManager::LoadScene);
    }

    /// Unlocks character 0 (the default outfit) when it is not yet.
    void Awake() override;
    void Start() override;
    /// Loads the scene named `sceneName` in place of the current one.
    void LoadScene();
};

}  // namespace kiko
