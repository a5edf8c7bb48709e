#pragma once
// A bird of the bird-hunt level: flies at 2 units a second between points chosen at random from
// its list, facing where it flies, without a navigation agent. The stone throw disables it when
// the stone is aimed at it, so that it holds still for the hit.

#include "platform/engine/Behaviour.h"

#include <vector>

namespace kiko {

class Level13BirdsAI : public Behaviour {
public:
    /// The points the bird may fly to; at least one.
    std::vector<Ref<Transform>> Desination;
    /// The point being flown to.
    Ref<Transform> CurrentDestination;

    static void Describe(TypeInfo<Level13BirdsAI>& t);
    /// Picks the first point.
    void Start() override;
    /// Flies towards the current point; within 2 units of it, picks the next (possibly the same).
    void Update() override;

private:
    void PickDestination();
};

}  // namespace kiko
