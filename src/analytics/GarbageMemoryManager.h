#pragma once
// Memory reclamation in controlled steps: the manager switches the platform's own reclamation
// off and runs one incremental collection step each time 8 MiB more are in use, or a blocking
// collection above 128 MiB. The ad controller's low-memory handler gives reclamation back for the
// rest of the run; a manager that goes with its scene gives back what it took, so a scene without
// one runs with the platform's own.

#include "platform/engine/Behaviour.h"

#include <cstdint>

namespace kiko {

class GarbageMemoryManager : public Behaviour {
public:
    /// Bytes in use at the previous frame.
    std::int64_t lastFrameMemory = 0;
    /// Bytes in use at which the next incremental step runs.
    std::int64_t nextCollectAt = 0;
    static constexpr std::int64_t kCollectAfterAllocating = 8 * 1024 * 1024;
    static constexpr std::int64_t kHighWater = 128 * 1024 * 1024;

    static void Describe(TypeInfo<GarbageMemoryManager>& t);

    /// Switches the platform's reclamation off, unless the low-memory handler gave it back.
    void Start() override;
    void Update() override;
    /// Switches the platform's reclamation on again if this manager switched it off.
    void OnDestroy() override;

private:
    bool m_switchedOff = false;
};

}  // namespace kiko
