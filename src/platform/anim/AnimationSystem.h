#pragma once
// The animation phase of the frame: one system per engine that steps every live animator by the
// frame's game time, then every playing timeline. Each joins when it goes live (an animator
// enabled on an active object, a timeline started) and leaves when it stops; a list is walked as
// it stood when its walk began, so one that joins during the phase first steps in the next frame.
// Nothing is allocated per frame.

#include "platform/engine/Engine.h"

#include <algorithm>
#include <vector>

namespace kiko {

class Animator;
class Timeline;

/// The members of one kind stepped each frame. A member keeps its index in `m_slot` (-1 while
/// out) and befriends this list. Leaving leaves a hole, so that a walk in progress keeps its
/// indices; the holes close after each walk.
template <class T>
class SteppedList {
public:
    void Join(T& member) {
        member.m_slot = static_cast<int>(m_members.size());
        m_members.push_back(&member);
        m_joined = true;
    }
    void Leave(T& member) {
        m_members[static_cast<std::size_t>(member.m_slot)] = nullptr;
        member.m_slot = -1;
        m_holes = true;
    }
    /// Calls `step` on each member that was in when the walk began and is still in.
    template <class Step>
    void Walk(Step step) {
        const std::size_t count = m_members.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* member = m_members[i]) step(*member);
        if (!m_holes) return;
        std::erase(m_members, nullptr);
        for (std::size_t i = 0; i < m_members.size(); ++i) m_members[i]->m_slot = static_cast<int>(i);
        m_holes = false;
    }

    /// Between walks, when some joined since the last call: closes the holes and orders the
    /// members by `before` (stable, so equals keep their order of joining).
    template <class Before>
    void OrderIfJoined(Before before) {
        if (!m_joined) return;
        std::erase(m_members, nullptr);
        std::stable_sort(m_members.begin(), m_members.end(), [&](T* a, T* b) { return before(*a, *b); });
        for (std::size_t i = 0; i < m_members.size(); ++i) m_members[i]->m_slot = static_cast<int>(i);
        m_holes = false;
        m_joined = false;
    }

private:
    std::vector<T*> m_members;  // null where one left
    bool m_holes = false;
    bool m_joined = false;
};

class AnimationSystem : public EngineService {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;

private:
    friend class Animator;
    friend class Timeline;

    void Run();

    Engine& m_engine;
    int m_system = 0;
    SteppedList<Animator> m_animators;
    SteppedList<Timeline> m_timelines;
};

}  // namespace kiko
