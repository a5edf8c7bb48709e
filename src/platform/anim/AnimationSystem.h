#pragma once
// The animation phase of the frame: one system per engine that steps every live animator by the
// frame's game time. Animators join when enabled on an active object and leave when disabled;
// the list is walked as it stood when the phase began, so an animator enabled during the phase
// first advances in the next frame. Nothing is allocated per frame.

#include "platform/engine/Engine.h"

#include <vector>

namespace kiko {

class Animator;

class AnimationSystem : public EngineService {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;

private:
    friend class Animator;

    void Join(Animator& animator);
    void Leave(Animator& animator);
    void Run();

    Engine& m_engine;
    int m_system = 0;
    std::vector<Animator*> m_animators;  // null where one left; compacted after each run
    bool m_holes = false;
};

}  // namespace kiko
