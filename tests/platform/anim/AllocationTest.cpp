// Steady animation frames allocate nothing: a blend whose mix changes every frame, and states
// changing back and forth, which return what they moved to rest.
#include "CountingAllocator.h"
#include "TestEngine.h"

#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

namespace kiko {
namespace {

// Runs one animator through blending and state changes and counts the heap allocations made
// meanwhile. The test writes the clips, controller and prefab as JSON assets, then drives two
// parameters from the frame number. Uncounted frames come first, so that buffers can grow to their
// lasting size before the tally starts.
class AnimationAllocations : public test::EngineTest {};

TEST_F(AnimationAllocations, SteadyFramesAllocateNothing) {
    assets.Write("Animators/Strides.json", R"({ "clips": [
        { "name": "Stand", "length": 1, "curves": [ { "path": "Leg", "property": "Rotation", "keys": [
            { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [5, 0, 0] } ] } ] },
        { "name": "Stride", "length": 0.6, "curves": [ { "path": "Leg", "property": "Rotation", "keys": [
            { "time": 0, "value": [-30, 0, 0] }, { "time": 0.3, "value": [30, 0, 0] }, { "time": 0.6, "value": [-30, 0, 0] } ] },
          { "path": "Arm", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 40] } ] } ] } ] })");
    assets.Write("Animators/Walker.json", R"({
      "clipSets": [ "Animators/Strides" ],
      "parameters": [ { "name": "Speed", "type": "Float" }, { "name": "Jump", "type": "Bool" } ],
      "states": [
        { "name": "Move", "loop": true, "transitions": [ { "to": "Air", "conditions": [ { "parameter": "Jump", "mode": "If" } ] } ],
          "blend": { "parameter": "Speed", "motions": [ { "clip": "Stand", "threshold": 0 }, { "clip": "Stride", "threshold": 1 } ] } },
        { "name": "Air", "length": 0.2, "transitions": [ { "to": "Move", "conditions": [ { "parameter": "Jump", "mode": "IfNot" } ] } ] } ] })");
    assets.Write("Resources/Walker.json", R"({
      "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Walker" } ],
      "children": [ { "name": "Leg" }, { "name": "Arm" } ] })");
    Animator& animator = *Instantiate(Resources::Load("Walker")).GetComponent<Animator>();
    const auto frame = [&](int i) {
        // Climbs from 0 to 1.45 in steps of 0.05 and starts over, passing the last threshold of 1
        // on the way.
        animator.SetFloat("Speed", static_cast<float>(i % 30) / 20.0f);
        // True for 3 frames in every 25, which leads into Air and back again.
        animator.SetBool("Jump", i % 25 < 3);
        Frames(1);
    };
    // Sixty frames cover two full speed sweeps and more than two jumps.
    for (int i = 0; i < 60; ++i) frame(i);
    bench::AllocationTally tally;
    {
        // Counts only while in scope, which keeps the checks below out of the tally.
        const bench::CountAllocations counting(tally);
        for (int i = 0; i < 120; ++i) frame(i);
    }
    EXPECT_EQ(tally.count, 0u);
    // The last frame is i = 119, where 119 % 25 = 19 leaves Jump false.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Move"));
}

}  // namespace
}  // namespace kiko
