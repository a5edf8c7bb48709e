#pragma once
// The props the heroine carries, which level scripts show and hide, and the events of her
// animations.

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/MeshRenderer.h"

#include <functional>
#include <vector>

namespace kiko {

class PlayerManager : public Behaviour {
public:
    static inline Ref<PlayerManager> Instance;
    /// What the heroine asks of the levels above this folder, filled at every engine's start: her
    /// outfit when she appears (the date's dress-up), and the apple tree shaken (an animation event).
    static inline std::function<void(const Ref<GameObject>& jacket, const Ref<MeshRenderer>& torso)> wearOutfit;
    static inline std::function<void()> shakeTree;
    Ref<GameObject> Level2Apple;
    Ref<GameObject> Level2AppleInHand;
    Ref<GameObject> Level2Bat;
    Ref<GameObject> Level3Sickle;
    Ref<GameObject> key;
    Ref<GameObject> keyInHand;
    Ref<GameObject> Level5FishFood;
    Ref<GameObject> Fish;
    Ref<GameObject> TressureBox;
    Ref<GameObject> SeedsBox;
    Ref<GameObject> Jacket;
    Ref<MeshRenderer> Torso;
    std::vector<Ref<ParticleSystem>> DigVfx;

    static void Describe(TypeInfo<PlayerManager>& t);

    void Awake() override;
    /// Opens the level-complete menu unless it is open already.
    void LevelComplete();
    /// The stroke of the hitting animation: the apple tree shakes (nothing outside its level).
    void ShakeTree();
};

}  // namespace kiko
