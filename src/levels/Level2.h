#pragma once
// The apple-tree level: walk to the tree, knock the apples down, pick one up and take it back to
// the shelter. Its state is static, so it outlives the level; creation resets it.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kiko {

class Level2 : public Behaviour {
public:
    enum class Level2State : std::int32_t { FindTree = 0, PluckFruit = 1, PickFruits = 2, ReachHome = 3 };
    friend constexpr auto EnumNames(Level2State) {
        using E = Level2State;
        return std::to_array<EnumEntry<E>>({{E::FindTree, "FindTree"},
                                            {E::PluckFruit, "PluckFruit"},
                                            {E::PickFruits, "PickFruits"},
                                            {E::ReachHome, "ReachHome"}});
    }

    /// The shelter destination, hidden while the apples are knocked down.
    Ref<GameObject> HomeDestination;
    /// The apples, each a rigid body held in place by its constraints until it falls.
    std::vector<Ref<Rigidbody>> ApplesOnTree;
    /// The tree's animator (its "TreeShake" state).
    Ref<Animator> Tree;
    /// The closing cutscene.
    Ref<GameObject> LevelEnd;
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level2> Instance;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// The objective; static, reset on creation.
        Level2State CurrentState = Level2State::FindTree;
    };
    static ProcessState processState;
    static inline Level2State& CurrentState = processState.CurrentState;

    static void Describe(TypeInfo<Level2>& t);
    /// On creation: registers, starts at the first objective and shows it.
    void Awake() override;
    /// The tree shakes ("TreeShake"); the stroke of the heroine's hitting animation calls it.
    void ShakeTree();
    /// Starts the ending: 1 s after the heroine (`other`) reached the shelter, the closing cutscene.
    void InitateAnimation(const Collider& other);

private:
    Routine EndLevel();
};

}  // namespace kiko
