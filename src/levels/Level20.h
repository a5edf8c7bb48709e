#pragma once
// The star quiz: a number of stars shows and the player picks how many there are. The template
// holds the stars, the numbers offered with their button labels, and the completion object; it
// must label every number and hold as many stars as the largest one.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <vector>

namespace kiko {

class Level20 : public Behaviour {
public:
    /// The stars' animators, one per star.
    std::vector<Ref<Animator>> Stars;
    /// The numbers offered.
    std::vector<int> options;
    /// The number drawn.
    int rightAnswer = 0;
    /// The option buttons' labels, one per number of `options`.
    std::vector<Ref<Text>> OptionText;
    /// Shown at the end.
    Ref<GameObject> LevelComplete;
    /// Holds the stars.
    Ref<GameObject> starsHud;

    static void Describe(TypeInfo<Level20>& t);
};

}  // namespace kiko
