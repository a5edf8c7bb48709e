// Memory reading and collections, and the probe that stands in for the reading.

#include "platform/device/GarbageCollector.h"

#include "TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kiko {
namespace {

// Checks that the memory reading follows real allocations, that collections are counted, and that
// a probe can replace the reading. A reading is held for a tenth of a second, so the first test
// lets 0.2 s pass before it expects a new value. Mode and counts start afresh with each engine.
class GarbageCollectorTest : public test::EngineTest {};

TEST_F(GarbageCollectorTest, ReadingFollowsAllocationsAndCollectionsRun) {
    constexpr std::int64_t kBlock = 64 * 1024;  // below the allocator's mmap threshold
    // 256 blocks of 64 KiB make 16 MiB, enough to stand out from the engine's own allocations.
    constexpr int kBlocks = 256;
    const std::int64_t before = GarbageCollector::GetTotalMemory();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        blocks.back()[0] = static_cast<char>(i);
    }
    EXPECT_EQ(GarbageCollector::GetTotalMemory(), before) << "a reading stands for a tenth of a second";
    Seconds(0.2);
    const std::int64_t held = GarbageCollector::GetTotalMemory();
    EXPECT_GE(held - before, kBlock * kBlocks);
    blocks.clear();
    Seconds(0.2);
    // Asks for a drop of only half, 8 MiB, as the reading need not fall by all that was freed.
    EXPECT_LT(GarbageCollector::GetTotalMemory(), held - kBlock * kBlocks / 2);

    GarbageCollector::Collect();
    // Returns false, yet the call still counts as one incremental collection below.
    EXPECT_FALSE(GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds()));
    EXPECT_EQ(GarbageCollector::incrementalTimeSliceNanoseconds(), 3'000'000U);
    EXPECT_EQ(GarbageCollector::CollectionCount().full, 1);
    EXPECT_EQ(GarbageCollector::CollectionCount().incremental, 1);
}

TEST_F(GarbageCollectorTest, ProbeModeAndCountsBelongToTheEngine) {
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Enabled);
    GarbageCollector::SetProbe([] { return std::int64_t{130} * 1024 * 1024; });
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled);
    GarbageCollector::Collect();
    EXPECT_EQ(GarbageCollector::GetTotalMemory(), std::int64_t{130} * 1024 * 1024);
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Disabled);

    // An empty function removes the probe. No time passes before the next reading, so the probe's
    // value must not be held over.
    GarbageCollector::SetProbe({});
    EXPECT_NE(GarbageCollector::GetTotalMemory(), std::int64_t{130} * 1024 * 1024);

    StartEngine();
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Enabled);
    EXPECT_EQ(GarbageCollector::CollectionCount().full, 0);
}

}  // namespace
}  // namespace kiko
