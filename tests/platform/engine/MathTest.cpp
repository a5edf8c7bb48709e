// Rotations in the engine's convention: left-handed, y up, z forward, Euler order z, x, y.

#include "platform/engine/Math.h"

#include <gtest/gtest.h>

namespace kiko {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Rotation, TurnsFollowTheEngineConvention) {
    ExpectNear(math::Euler({0, 90, 0}) * math::forward, {1, 0, 0});   // yaw right
    ExpectNear(math::Euler({90, 0, 0}) * math::forward, {0, -1, 0});  // pitch down
    ExpectNear(math::Euler({0, 0, 90}) * math::right, {0, 1, 0});     // roll left
    // z first, then x, then y: the roll doesn't move the forward axis.
    ExpectNear(math::Euler({30, 60, 45}) * math::forward, math::Euler({30, 60, 0}) * math::forward);
}

TEST(Rotation, EulerAnglesRoundTrip) {
    for (const Vector3 angles : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 5, 180}, Vector3{0, 0, 0}}) {
        ExpectNear(math::EulerAngles(math::Euler(angles)), angles);
    }
}

TEST(Rotation, LookAndFromToRotations) {
    ExpectNear(math::LookRotation({1, 0, 0}) * math::forward, {1, 0, 0});
    ExpectNear(math::LookRotation({1, 0, 0}) * math::up, {0, 1, 0});
    ExpectNear(math::FromToRotation({0, 0, 1}, {0, 1, 0}) * Vector3(0, 0, 2), {0, 2, 0});
    EXPECT_NEAR(math::Angle(math::Identity(), math::Euler({0, 90, 0})), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace kiko
