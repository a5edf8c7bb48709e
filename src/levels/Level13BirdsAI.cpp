/*
 * Moves a bird in straight lines from one random point to the next. Start picks the first target,
 * and each Update either picks a new one or takes one step.
 */
#include "levels/Level13BirdsAI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace kiko {
namespace {

constexpr float kSpeed = 2;        // units a second
constexpr float kArrivedWithin = 2;  // units

void Check(const Level13BirdsAI& bird, ReadContext& c) {
    ReadContext::Scope field(c, "Desination");
    if (bird.Desination.empty()) c.Fail("at least one point to fly to");
    for (const Ref<Transform>& point : bird.Desination)
        if (!point) c.Fail("points that are set");
}

}  // namespace

void Level13BirdsAI::Describe(TypeInfo<Level13BirdsAI>& t) {
    t.Field("Desination", &Level13BirdsAI::Desination);
    t.Validate(&Check);
}

void Level13BirdsAI::Start() { PickDestination(); }

void Level13BirdsAI::PickDestination() {
    // The index relies on the list not being empty, which Check demands.
    CurrentDestination = Desination[static_cast<std::size_t>(Random::Range(0, static_cast<int>(Desination.size())))];
}

void Level13BirdsAI::Update() {
    const Vector3 at = transform().Position();
    const Vector3 to = CurrentDestination->Position();
    const float distance = glm::distance(at, to);
    // Returning here also keeps the distance above 2 for the division below, so it cannot be zero.
    if (distance <= kArrivedWithin) {
        PickDestination();
        return;
    }
    transform().LookAt(to);
    const float step = kSpeed * Time::deltaTime();
    // At 10 units with a 0.05 s frame the step is 0.1, a hundredth of the way; a step longer than
    // the distance lands on the point instead of passing it.
    transform().SetPosition(step >= distance ? to : at + (to - at) * (step / distance));
}

KIKO_COMPONENT(Level13BirdsAI);

}  // namespace kiko
