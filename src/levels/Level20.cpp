/*
 * Runs a counting quiz: Awake draws one of the offered numbers, activates that many stars and
 * writes the numbers on the button labels. AnswerListener locks the buttons, compares the number
 * on the pressed label with rightAnswer, colours it and schedules LC, which swaps the stars for
 * the completion object whether the answer was right or wrong. Check guards the list sizes on
 * which the indexing in Awake relies.
 */
#include "levels/Level20.h"

#include "levels/LevelSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace kiko {
namespace {

void Check(const Level20& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LevelComplete", static_cast<bool>(level.LevelComplete)},
                              {"starsHud", static_cast<bool>(level.starsHud)},
                          });
    if (level.options.empty()) {
        ReadContext::Scope field(c, "options");
        c.Fail("at least one number to offer");
    }
    if (level.OptionText.size() < level.options.size()) {
        ReadContext::Scope field(c, "OptionText");
        c.Fail(fmt::format("a label for each of the {} numbers offered, found {}", level.options.size(),
                           level.OptionText.size()));
    }
    const int largest = *std::max_element(level.options.begin(), level.options.end());
    // Awake activates Stars 0 to rightAnswer - 1, so a largest number of 5 needs five stars. The
    // negative test comes first because the cast would turn -1 into a huge size.
    if (largest < 0 || level.Stars.size() < static_cast<std::size_t>(largest)) {
        ReadContext::Scope field(c, "Stars");
        c.Fail(fmt::format("as many stars as the largest number offered ({}), found {}", largest, level.Stars.size()));
    }
}

}  // namespace

void Level20::Describe(TypeInfo<Level20>& t) {
    t.Field("Stars", &Level20::Stars);
    t.Field("options", &Level20::options);
    t.Field("rightAnswer", &Level20::rightAnswer);
    t.Field("OptionText", &Level20::OptionText);
    t.Field("LevelComplete", &Level20::LevelComplete);
    t.Field("starsHud", &Level20::starsHud);
    t.Method("AnimateStar", &Level20::AnimateStar);
    t.Method("AnswerListener", &Level20::AnswerListener);
    t.Method("LC", &Level20::LC);
    t.Validate(&Check);
}

void Level20::Awake() {
    for (const Ref<Animator>& star : Stars) star->gameObject().SetActive(false);
    // With options {3, 5, 4} and index 1 drawn, rightAnswer is 5 and Stars[0] to Stars[4] show.
    rightAnswer = options.at(static_cast<std::size_t>(Random::Range(0, static_cast<int>(options.size()))));
    for (int i = 0; i < rightAnswer; ++i) Stars.at(static_cast<std::size_t>(i))->gameObject().SetActive(true);
    for (std::size_t i = 0; i < options.size(); ++i) OptionText.at(i)->text = std::to_string(options[i]);
    InvokeRepeating("AnimateStar", 1, 1);
}

void Level20::AnimateStar() {
    // Switching all animators off first leaves one enabled after each tick.
    for (const Ref<Animator>& star : Stars) star->SetEnabled(false);
    Stars.at(static_cast<std::size_t>(Random::Range(0, static_cast<int>(Stars.size()))))->SetEnabled(true);
}

void Level20::AnswerListener(int label) {
    if (label < 0 || static_cast<std::size_t>(label) >= OptionText.size()) {
        Log::Error(fmt::format("Level20: no option label {}", label));
        return;
    }
    for (const Ref<Text>& option : OptionText) {
        // A label without a parent, or whose parent has no Button, is skipped.
        const Transform* parent = option->transform().Parent();
        if (auto* button = parent ? parent->Owner().GetComponent<Button>() : nullptr) button->interactable = false;
    }
    Text& pressed = *OptionText[static_cast<std::size_t>(label)];
    int answer = 0;
    const char* first = pressed.text.data();
    const char* last = first + pressed.text.size();
    const auto [end, error] = std::from_chars(first, last, answer);
    // The whole label must parse: with rightAnswer 5, "5" is right, while "5a" stops before last
    // and an empty label gives an error, so both count as wrong.
    const bool right = error == std::errc() && end == last && answer == rightAnswer;
    pressed.color = right ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    Invoke("LC", 2);
}

void Level20::LC() {
    starsHud->SetActive(false);
    LevelComplete->SetActive(true);
}

KIKO_COMPONENT(Level20);

}  // namespace kiko
