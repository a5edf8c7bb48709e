#include "analytics/GarbageMemoryManager.h"

#include "platform/device/GarbageCollector.h"

namespace kiko {

void GarbageMemoryManager::Describe(TypeInfo<GarbageMemoryManager>& /*t*/) {}

void GarbageMemoryManager::Start() { GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled); }

void GarbageMemoryManager::Update() {
    const std::int64_t mem = GarbageCollector::GetTotalMemory();
    // Less in use than a frame ago: a collection ran, so count the next step from here.
    if (mem < lastFrameMemory) nextCollectAt = mem + kCollectAfterAllocating;
    if (mem > kHighWater) {
        GarbageCollector::Collect();
    } else if (mem >= nextCollectAt) {
        GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds() / 1000000);
        nextCollectAt = mem + kCollectAfterAllocating;
    }
    lastFrameMemory = mem;
}

KIKO_COMPONENT(GarbageMemoryManager);

}  // namespace kiko
