#pragma once
// The star quiz: a number of stars shows and the player picks how many there are. The template
// holds the stars, the numbers offered with their button labels, and the completion object; it
// must label every number and hold as many stars as the largest one. The number drawn comes from
// the engine's seeded random numbers, so a run with the same seed draws the same.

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

    /// On creation: game time runs, `rightAnswer` is drawn from `options`, that many stars show,
    /// the buttons are labelled and one star twinkles at a time, a new one every second.
    void Awake() override;
    /// Lets one star, chosen among all of them, twinkle.
    void AnimateStar();
    /// The player answered with the button labelled by `OptionText[label]`: every button locks,
    /// the label turns green when right and red when wrong, and the level completes 2 s later.
    void AnswerListener(int label);
    /// The quiz ends: the stars go and the completion object shows.
    void LC();
};

}  // namespace kiko
