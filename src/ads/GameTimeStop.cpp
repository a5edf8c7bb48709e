#include "ads/GameTimeStop.h"

#include "platform/engine/Engine.h"

namespace kiko {
namespace {

/// The hold of one engine: how many holders, and the time scale in force when the first stopped.
class GameTimeHold : public EngineService {
public:
    explicit GameTimeHold(Engine& /*engine*/) {}

    int holders = 0;
    float inForce = 1;
};

GameTimeHold& Hold() { return Engine::Current().Service<GameTimeHold>(); }

}  // namespace

void GameTimeStop::Stop() {
    if (m_stopping) return;
    m_stopping = true;
    GameTimeHold& hold = Hold();
    if (hold.holders++ == 0) hold.inForce = Time::timeScale();
    Time::SetTimeScale(0);
}

void GameTimeStop::Resume() {
    if (!m_stopping) return;
    m_stopping = false;
    GameTimeHold& hold = Hold();
    if (--hold.holders == 0 && Time::timeScale() <= 0) Time::SetTimeScale(hold.inForce);
}

}  // namespace kiko
