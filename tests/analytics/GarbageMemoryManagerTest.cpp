// Memory reclaimed in controlled steps, with the memory reading fed frame by frame by a probe; and
// who has reclamation as the shipped scenes come and go.

#include "analytics/GarbageMemoryManager.h"

#include "GameTest.h"
#include "TestEngine.h"

#include "ads/AdConstants.h"
#include "platform/device/GarbageCollector.h"
#include "platform/engine/Engine.h"

namespace kiko {
namespace {

// Each test feeds memory readings to the component, one per frame, and checks which collections
// that frame ran and where the next step was set. The probe reports the fixture's memory field,
// which the FrameAt helper writes before it advances the engine. Component state carries over
// between frames, so every test begins with a frame at zero to get past the first-frame work.
constexpr std::int64_t kMiB = 1024 * 1024;

class MemoryManager : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GarbageCollector::SetProbe([this] { return memory; });
        manager = &GameObject::Create("Memory").AddComponent<GarbageMemoryManager>();
    }
    /// Runs one frame with `bytes` in use; returns the collections it ran.
    GarbageCollector::Collections FrameAt(std::int64_t bytes) {
        memory = bytes;
        const auto before = GarbageCollector::CollectionCount();
        Frames(1);
        const auto after = GarbageCollector::CollectionCount();
        // The counters are cumulative, so only their difference belongs to this frame.
        return {after.full - before.full, after.incremental - before.incremental};
    }

    std::int64_t memory = 0;
    GarbageMemoryManager* manager = nullptr;
};

TEST_F(MemoryManager, TheFirstFrameSwitchesReclamationOffAndStepsFromZeroEveryEightMiB) {
    EXPECT_EQ(FrameAt(0).incremental, 1);
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Disabled);
    EXPECT_EQ(manager->nextCollectAt, 8 * kMiB);
    int steps = 0;
    for (std::int64_t bytes = kMiB; bytes < 8 * kMiB; bytes += kMiB) steps += FrameAt(bytes).incremental;
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(FrameAt(8 * kMiB).incremental, 1);
    EXPECT_EQ(manager->nextCollectAt, 16 * kMiB);
}

// 130 MiB is also past the 8 MiB mark left by the first frame, so the zero step count shows that
// the blocking collection replaces the step.
TEST_F(MemoryManager, AboveTheHighWaterAFrameRunsOneBlockingCollectionAndNoStep) {
    FrameAt(0);
    const auto ran = FrameAt(130 * kMiB);
    EXPECT_EQ(ran.full, 1);
    EXPECT_EQ(ran.incremental, 0);
    EXPECT_EQ(manager->lastFrameMemory, 130 * kMiB);
}

TEST_F(MemoryManager, MemoryFallingMovesTheNextStepToEightMiBAboveTheNewLevel) {
    FrameAt(0);
    FrameAt(6 * kMiB);
    // Falling from 6 to 3 MiB moves the mark from 8 to 3 + 8 = 11 MiB, so 10 MiB runs nothing and
    // exactly 11 does.
    EXPECT_EQ(FrameAt(3 * kMiB).incremental, 0);
    EXPECT_EQ(manager->nextCollectAt, 11 * kMiB);
    EXPECT_EQ(FrameAt(10 * kMiB).incremental, 0);
    EXPECT_EQ(FrameAt(11 * kMiB).incremental, 1);
}

// The mode is switched off once, on the first frame; a later frame must not undo a change made
// elsewhere.
TEST_F(MemoryManager, ReclamationGivenBackStaysOn) {
    FrameAt(0);
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Enabled);
    FrameAt(kMiB);
    EXPECT_EQ(GarbageCollector::GCMode(), GarbageCollector::Mode::Enabled);
}

class MemoryAcrossScenes : public test::GameTest {};

// Off while a scene's manager runs, the platform's own in the loading scene (which has none), and
// on for the rest of the run once the low-memory handler gave it back.
TEST_F(MemoryAcrossScenes, ReclamationIsWhereTheManagersMeanItAfterEachSceneLoad) {
    using Mode = GarbageCollector::Mode;
    engine->LoadSceneNow(0);
    for (const auto& [scene, mode] : {std::pair{1, Mode::Disabled}, {0, Mode::Enabled}, {2, Mode::Disabled}}) {
        EnterScene(scene);
        Frames(1);
        EXPECT_EQ(GarbageCollector::GCMode(), mode) << "scene " << scene;
    }
    AdConstants::EnableGC();
    for (const int scene : {1, 2}) {
        EnterScene(scene);
        Frames(1);
        EXPECT_EQ(GarbageCollector::GCMode(), Mode::Enabled) << "scene " << scene << " after the hand-back";
    }
}

}  // namespace
}  // namespace kiko
