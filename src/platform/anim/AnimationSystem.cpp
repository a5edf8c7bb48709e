/*
 * Steps the live animators and then the timelines once per frame, through an engine system
 * registered for as long as this object lives.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Timeline.h"

namespace kiko {
namespace {

int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) ++depth;
    return depth;
}

}  // namespace

AnimationSystem::AnimationSystem(Engine& engine)
    : m_engine(engine), m_system(engine.AddSystem(FramePhase::Animation, [this] { Run(); })) {}

AnimationSystem::~AnimationSystem() { m_engine.RemoveSystem(m_system); }

void AnimationSystem::Run() {
    const float deltaTime = Time::deltaTime();
    // Deepest first, so where two animators move the same object the one higher up writes last and
    // wins.
    m_animators.OrderIfJoined(
        [](const Animator& a, const Animator& b) { return Depth(a.transform()) > Depth(b.transform()); });
    m_animators.Walk([deltaTime](Animator& animator) { animator.Evaluate(deltaTime); });
    m_timelines.Walk([](Timeline& timeline) { timeline.Evaluate(); });
}

}  // namespace kiko
