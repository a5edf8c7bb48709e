#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"

namespace kiko {

AnimationSystem::AnimationSystem(Engine& engine)
    : m_engine(engine), m_system(engine.AddSystem(FramePhase::Animation, [this] { Run(); })) {}

AnimationSystem::~AnimationSystem() { m_engine.RemoveSystem(m_system); }

void AnimationSystem::Join(Animator& animator) {
    animator.m_slot = static_cast<int>(m_animators.size());
    m_animators.push_back(&animator);
}

void AnimationSystem::Leave(Animator& animator) {
    // A hole rather than an erase, so that a run in progress keeps its indices.
    m_animators[static_cast<std::size_t>(animator.m_slot)] = nullptr;
    animator.m_slot = -1;
    m_holes = true;
}

void AnimationSystem::Run() {
    const float deltaTime = Time::deltaTime();
    const std::size_t count = m_animators.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* animator = m_animators[i]) animator->Evaluate(deltaTime);
    if (!m_holes) return;
    std::erase(m_animators, nullptr);
    for (std::size_t i = 0; i < m_animators.size(); ++i) m_animators[i]->m_slot = static_cast<int>(i);
    m_holes = false;
}

}  // namespace kiko
