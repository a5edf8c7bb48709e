// Clips played by animator states: keyframed position, rotation and scale, linear and by steps,
// looping or held at the end, on the animator's object or one below it; states that take their
// length from their clip.

#include "platform/anim/Animator.h"

#include "TestEngine.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace kiko {
namespace {

// A hurdle that slides (linear position of the animator's object), a blade that turns (linear
// Euler rotation of a child) and a lamp that blinks (scale by steps).
constexpr const char* kHurdle = R"({
  "clips": [
    { "name": "Slide", "curves": [ { "property": "Position", "keys": [
        { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 0, 0] }, { "time": 2, "value": [2, 4, 0] } ] } ] },
    { "name": "Turn", "length": 1, "curves": [ { "path": "Blade", "property": "Rotation", "keys": [
        { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 360, 0] } ] } ] },
    { "name": "Blink", "length": 1, "curves": [ { "path": "Blade/Lamp", "property": "Scale", "interpolation": "Step",
        "keys": [ { "time": 0.25, "value": [1, 1, 1] }, { "time": 0.5, "value": [2, 2, 2] } ] } ] } ],
  "states": [
    { "name": "Slide", "clip": "Slide" },
    { "name": "SlideLoop", "clip": "Slide", "loop": true },
    { "name": "Turn", "clip": "Turn", "loop": true },
    { "name": "Blink", "clip": "Blink", "loop": true },
    { "name": "Still", "length": 3 } ]
})";

class AnimationClips : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("Animators/Hurdle.json", kHurdle);
        assets.Write("Resources/Hurdle.json", R"({
          "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Hurdle" } ],
          "children": [ { "name": "Blade", "children": [ { "name": "Lamp" } ] } ] })");
    }

    Animator& Spawn() { return *Instantiate(Resources::Load("Hurdle")).GetComponent<Animator>(); }
    static Transform& Below(Animator& animator, const char* path) { return *animator.transform().Find(path); }
    /// Frames of 1/60 s until `seconds` of game time have passed.
    void Until(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(AnimationClips, StatesMoveTheirObjectsLinearlyOrBySteps) {
    const struct {
        const char* state;
        double seconds;
        std::function<Vector3(Animator&)> read;
        Vector3 expected;
    } cases[] = {
        {"Slide", 0.25, [](Animator& a) { return a.transform().LocalPosition(); }, {0.5f, 0, 0}},
        {"Slide", 1.5, [](Animator& a) { return a.transform().LocalPosition(); }, {2, 2, 0}},
        {"Slide", 3, [](Animator& a) { return a.transform().LocalPosition(); }, {2, 4, 0}},  // held at the end
        {"SlideLoop", 2.5, [](Animator& a) { return a.transform().LocalPosition(); }, {1, 0, 0}},  // wrapped
        // Where the blade faces: a quarter turn, then three quarters of the second turn.
        {"Turn", 0.25, [](Animator& a) { return Below(a, "Blade").LocalRotation() * math::forward; }, {1, 0, 0}},
        {"Turn", 1.75, [](Animator& a) { return Below(a, "Blade").LocalRotation() * math::forward; }, {-1, 0, 0}},
        {"Blink", 0.1, [](Animator& a) { return Below(a, "Blade/Lamp").LocalScale(); }, {1, 1, 1}},  // before the first key
        {"Blink", 0.45, [](Animator& a) { return Below(a, "Blade/Lamp").LocalScale(); }, {1, 1, 1}},
        {"Blink", 0.55, [](Animator& a) { return Below(a, "Blade/Lamp").LocalScale(); }, {2, 2, 2}},
        {"Blink", 1.3, [](Animator& a) { return Below(a, "Blade/Lamp").LocalScale(); }, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.seconds));
        Animator& animator = Spawn();
        animator.Play(c.state);
        Until(c.seconds);
        const Vector3 value = c.read(animator);
        EXPECT_NEAR(value.x, c.expected.x, 0.02f);
        EXPECT_NEAR(value.y, c.expected.y, 0.02f);
        EXPECT_NEAR(value.z, c.expected.z, 0.02f);
        DestroyImmediate(&animator.gameObject());
    }
}

TEST_F(AnimationClips, AStateTakesItsClipsLengthAndOneWithoutAClipKeepsItsOwn) {
    Animator& animator = Spawn();
    const struct {
        const char* state;
        float length;
    } cases[] = {{"Slide", 2}, {"Turn", 1}, {"Blink", 1}, {"Still", 3}};
    for (const auto& c : cases) {
        animator.Play(c.state);
        EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().length, c.length) << c.state;
    }
    // Without a clip nothing moves.
    animator.transform().SetLocalPosition({5, 0, 0});
    Until(1);
    EXPECT_EQ(animator.transform().LocalPosition(), Vector3(5, 0, 0));
}

TEST_F(AnimationClips, ADisabledAnimatorLeavesItsObjectsWhereTheyAre) {
    Animator& animator = Spawn();
    Until(0.5);
    animator.SetEnabled(false);
    const Vector3 paused = animator.transform().LocalPosition();
    EXPECT_NEAR(paused.x, 1, 0.02f);
    Until(0.5);
    EXPECT_EQ(animator.transform().LocalPosition(), paused);
    animator.SetEnabled(true);
    Until(0.25);
    EXPECT_NEAR(animator.transform().LocalPosition().x, 1.5f, 0.02f);
}

// Shared clips that slide the blade to x = 0 and x = 2 (in 1 s and 3 s), mixed by "Speed".
constexpr const char* kStrides = R"({ "clips": [
    { "name": "Stand", "length": 1, "curves": [ { "path": "Blade", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] },
    { "name": "Stride", "length": 3, "curves": [ { "path": "Blade", "keys": [ { "time": 0, "value": [2, 0, 0] } ] },
      { "path": "Blade/Lamp", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 90] } ] } ] } ] })";

constexpr const char* kWalker = R"({
  "clipSets": [ "Animators/Strides" ],
  "parameters": [ { "name": "Speed", "type": "Float" } ],
  "states": [
    { "name": "Move", "loop": true, "blend": { "parameter": "Speed", "motions": [
        { "clip": "Stand", "threshold": 0 }, { "clip": "Stride", "threshold": 1 } ] } },
    { "name": "Stride", "clip": "Stride", "loop": true },
    { "name": "Still", "length": 1 } ] })";

TEST_F(AnimationClips, ABlendMixesItsClipsByTheParameterAtThePaceOfTheMix) {
    assets.Write("Animators/Strides.json", kStrides);
    assets.Write("Animators/Walker.json", kWalker);
    assets.Write("Resources/Walker.json", R"({
      "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Walker" } ],
      "children": [ { "name": "Blade", "children": [ { "name": "Lamp", "rotation": [0, 0, -30] } ] } ] })");
    const struct {
        float speed;
        float x;       // where the blade stands
        float lampZ;   // the lamp's roll: from its rest of -30° towards 90° (the short way)
    } cases[] = {{-1, 0, -30}, {0, 0, -30}, {0.25f, 0.5f, 0}, {1, 2, 90}, {3, 2, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Animator& animator = *Instantiate(Resources::Load("Walker")).GetComponent<Animator>();
        animator.SetFloat("Speed", c.speed);
        Frames(1);
        EXPECT_NEAR(Below(animator, "Blade").LocalPosition().x, c.x, 1e-4f);
        const float roll = Below(animator, "Blade/Lamp").LocalEulerAngles().z;
        EXPECT_NEAR(std::remainder(roll - c.lampZ, 360.0f), 0, 0.01f);
        DestroyImmediate(&animator.gameObject());
    }
    // Half and half: the state (1 s, its first clip's) lasts as long as the mix of 1 s and 3 s.
    Animator& animator = *Instantiate(Resources::Load("Walker")).GetComponent<Animator>();
    animator.SetFloat("Speed", 0.5f);
    Until(1);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
}

TEST_F(AnimationClips, WhatOnlyTheLastClipMovedReturnsToRestInTheNextState) {
    assets.Write("Animators/Strides.json", kStrides);
    assets.Write("Animators/Walker.json", kWalker);
    assets.Write("Resources/Walker.json", R"({
      "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Walker" } ],
      "children": [ { "name": "Blade", "position": [0, 1, 0], "children": [ { "name": "Lamp" } ] } ] })");
    Animator& animator = *Instantiate(Resources::Load("Walker")).GetComponent<Animator>();
    animator.Play("Stride");
    Frames(2);
    EXPECT_NEAR(Below(animator, "Blade/Lamp").LocalEulerAngles().z, 90, 0.01f);
    EXPECT_EQ(Below(animator, "Blade").LocalPosition(), Vector3(2, 0, 0));
    // A state without a clip holds the rest pose.
    animator.Play("Still");
    Frames(1);
    EXPECT_NEAR(Below(animator, "Blade/Lamp").LocalEulerAngles().z, 0, 0.01f);
    EXPECT_EQ(Below(animator, "Blade").LocalPosition(), Vector3(0, 1, 0));
    // Back in the blend at speed 0, the lamp (moved by Stride only) rests and the blade stands.
    animator.Play("Move");
    Frames(1);
    EXPECT_NEAR(Below(animator, "Blade/Lamp").LocalEulerAngles().z, 0, 0.01f);
    EXPECT_EQ(Below(animator, "Blade").LocalPosition(), Vector3(0, 0, 0));
}

// A blade that stands at x = 0 turned 0° (Rest) or at x = 2 turned 90° (Reach); "Go" and "Back"
// lead from one to the other, the first over 0.5 s, the second at once.
constexpr const char* kReacher = R"({
  "parameters": [ { "name": "Go", "type": "Bool" } ],
  "clips": [
    { "name": "Rest", "length": 1, "curves": [ { "path": "Blade", "keys": [ { "time": 0, "value": [0, 0, 0] } ] },
      { "path": "Blade", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] },
    { "name": "Reach", "length": 1, "curves": [ { "path": "Blade", "keys": [ { "time": 0, "value": [2, 0, 0] } ] },
      { "path": "Blade", "property": "Rotation", "keys": [ { "time": 0, "value": [0, 0, 90] } ] } ] } ],
  "states": [
    { "name": "Rest", "clip": "Rest", "loop": true,
      "transitions": [ { "to": "Reach", "duration": 0.5, "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
    { "name": "Reach", "clip": "Reach", "loop": true,
      "transitions": [ { "to": "Rest", "duration": 0, "conditions": [ { "parameter": "Go", "mode": "IfNot" } ] } ] } ] })";

TEST_F(AnimationClips, ATransitionCrossFadesThePosesOverItsDuration) {
    assets.Write("Animators/Reacher.json", kReacher);
    assets.Write("Resources/Reacher.json", R"({
      "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Reacher" } ],
      "children": [ { "name": "Blade" } ] })");
    Animator& animator = *Instantiate(Resources::Load("Reacher")).GetComponent<Animator>();
    Transform& blade = Below(animator, "Blade");
    Frames(2);
    animator.SetBool("Go", true);
    // The state changes at once; halfway through the fade the blade stands halfway.
    Until(0.25);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Reach"));
    EXPECT_NEAR(blade.LocalPosition().x, 1, 0.05f);
    EXPECT_NEAR(blade.LocalEulerAngles().z, 45, 2);
    Until(0.3);
    EXPECT_NEAR(blade.LocalPosition().x, 2, 1e-4f);
    EXPECT_NEAR(blade.LocalEulerAngles().z, 90, 0.01f);
    // A duration of 0 snaps back.
    animator.SetBool("Go", false);
    Frames(1);
    EXPECT_NEAR(blade.LocalPosition().x, 0, 1e-4f);
    // A fade under way that Play cuts short: the played state's pose, at once.
    animator.SetBool("Go", true);
    Until(0.1);
    animator.Play("Rest");
    animator.SetBool("Go", false);
    Frames(1);
    EXPECT_NEAR(blade.LocalPosition().x, 0, 1e-4f);
    EXPECT_NEAR(blade.LocalEulerAngles().z, 0, 0.01f);
}

TEST_F(AnimationClips, WhereTwoAnimatorsMoveOneBoneTheOneAboveWins) {
    assets.Write("Animators/Reacher.json", kReacher);
    assets.Write("Animators/Lifter.json", R"({ "clips": [ { "name": "Lift", "length": 1, "curves": [
        { "path": "Inner/Blade", "keys": [ { "time": 0, "value": [0, 5, 0] } ] } ] } ],
      "states": [ { "name": "Lift", "clip": "Lift", "loop": true } ] })");
    // The inner animator rests the blade at x = 0; the outer one lifts it, and joins first.
    assets.Write("Resources/Nested.json", R"({
      "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Lifter" } ],
      "children": [ { "name": "Inner", "components": [
          { "type": "Animator", "runtimeAnimatorController": "Animators/Reacher" } ],
        "children": [ { "name": "Blade" } ] } ] })");
    Animator& outer = *Instantiate(Resources::Load("Nested")).GetComponent<Animator>();
    Frames(2);
    EXPECT_EQ(Below(outer, "Inner/Blade").LocalPosition(), Vector3(0, 5, 0));
}

}  // namespace
}  // namespace kiko
