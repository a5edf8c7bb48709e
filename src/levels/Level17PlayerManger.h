#pragma once
// The bridge-date outfit on the heroine's model: whenever she is enabled in a bridge-date level in
// which she dressed up, her everyday jacket comes off and the dressed torso shows.

#include "platform/engine/Behaviour.h"
#include "platform/render/MeshRenderer.h"

namespace kiko {

class Level17PlayerManger : public Behaviour {
public:
    /// The dressed torso.
    Ref<MeshRenderer> Torso;
    /// The everyday jacket.
    Ref<GameObject> Jacket;

    static void Describe(TypeInfo<Level17PlayerManger>& t);

    void OnEnable() override;

    /// Puts the date outfit on `jacket` and `torso` when the bridge-date level dressed her up.
    static void WearDateOutfit(const Ref<GameObject>& jacket, const Ref<MeshRenderer>& torso);
};

}  // namespace kiko
