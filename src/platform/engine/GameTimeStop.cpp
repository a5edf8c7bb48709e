#include "platform/engine/GameTimeStop.h"

#include "platform/engine/Engine.h"

namespace kiko {

void GameTimeStop::Take() {
    if (m_engine) return;
    m_engine = &Engine::Current();
    m_engine->CountTimeStop(+1);
}

void GameTimeStop::Release() {
    if (!m_engine) return;
    // The engine destroys every object before it goes, so a stop never outlives the engine it counts in.
    if (Engine::Running() && &Engine::Current() == m_engine) m_engine->CountTimeStop(-1);
    m_engine = nullptr;
}

}  // namespace kiko
