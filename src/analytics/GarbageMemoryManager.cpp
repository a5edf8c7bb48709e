/*
 * Compares the bytes in use with the last frame's figure and with a moving trigger, and from that
 * chooses between no work, one timed incremental step and a blocking collection.
 */
#include "analytics/GarbageMemoryManager.h"

#include "ads/AdConstants.h"
#include "platform/device/GarbageCollector.h"

namespace kiko {

void GarbageMemoryManager::Describe(TypeInfo<GarbageMemoryManager>& /*t*/) {}

void GarbageMemoryManager::Start() {
    if (AdConstants::gcGivenBack) return;
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled);
    m_switchedOff = true;
}

void GarbageMemoryManager::Update() {
    const std::int64_t mem = GarbageCollector::GetTotalMemory();
    // Less in use than a frame ago: a collection ran, so count the next step from here.
    if (mem < lastFrameMemory) nextCollectAt = mem + kCollectAfterAllocating;
    if (mem > kHighWater) {
        GarbageCollector::Collect();
    } else if (mem >= nextCollectAt) {
        GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds() / 1000000);
        // With 20 MiB in use now, the next step waits for 28 MiB, whatever this one freed, unless
        // a drop in use moves the trigger first.
        nextCollectAt = mem + kCollectAfterAllocating;
    }
    lastFrameMemory = mem;
}

void GarbageMemoryManager::OnDestroy() {
    if (m_switchedOff && GarbageCollector::GCMode() == GarbageCollector::Mode::Disabled)
        GarbageCollector::SetGCMode(GarbageCollector::Mode::Enabled);
}

KIKO_COMPONENT(GarbageMemoryManager);

}  // namespace kiko
