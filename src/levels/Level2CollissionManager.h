#pragma once
// The apple-tree level's destinations: a solid collider at the tree and one at the shelter, each
// below the destination object that holds its beacon and map marker. The heroine bumping into
// one stops there; at the tree the hitting stage begins, at the shelter the level ends.

#include "platform/engine/Behaviour.h"
#include "platform/physics/Collision.h"

namespace kiko {

class Level2CollissionManager : public Behaviour {
public:
    /// Reacts to the heroine touching this collider, by the level's state.
    void OnCollisionEnter(const Collision& collision) override;

private:
    /// At the tree: the ad break, the panel, the close camera and the bat; she stands where
    /// she touched the tree and faces it.
    void StartHitting(GameObject& heroine, const Vector3& contact);
};

}  // namespace kiko
