#pragma once
// A value read from the host (the allocator's statistics, the network interfaces) that stands for
// a while of the running engine's real clock: reading it costs a system call or a walk of the
// host's lists, a cost that grows with what the host holds rather than with what a frame does,
// and the game asks on many frames.

#include "platform/engine/Engine.h"

#include <optional>

namespace kiko {

template <class T>
class CachedReading {
public:
    explicit CachedReading(double lifeSeconds) : m_life(lifeSeconds) {}

    /// The reading, taken again with `read` when none stands.
    template <class Read>
    T Get(Read&& read) {
        const double now = Engine::Current().GetClock().realtime;
        if (!m_readAt || now - *m_readAt >= m_life) {
            m_value = read();
            m_readAt = now;
        }
        return m_value;
    }
    /// The next Get reads again (what was read has just changed).
    void Expire() { m_readAt.reset(); }

private:
    double m_life;
    T m_value{};
    std::optional<double> m_readAt;  // real clock of the reading
};

}  // namespace kiko
