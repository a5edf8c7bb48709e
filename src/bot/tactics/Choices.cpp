#include "bot/tactics/Choices.h"

#include "bot/LevelTactics.h"
#include "game/GamePlayManager.h"
#include "game/SaveMeMenuManager.h"
#include "levels/Level15.h"
#include "levels/Level17.h"
#include "levels/Level20.h"
#include "levels/Level7.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace kiko::bot {
namespace {

// The wolf: up a tree it cannot follow; running from it ends badly.
class FaceTheWolf : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const Level15* level = Level15::Instance.Get();
        const GameObject* controls = level ? level->Controls.Get() : nullptr;
        if (!controls || !controls->ActiveInHierarchy()) return std::nullopt;
        const bool well = hands.PlayWell();
        const Button* option = LabelledButton(*controls, well ? "CLIMB THE TREE" : "RUN AWAY");
        if (!option) return "looking for what to do about the wolf";
        hands.Tap(*option);
        return well ? "climbing the tree" : "running away from the wolf";
    }
};

// The bridge date: dresses up for an ad when the policy takes offers; when the panel is still
// there after the ad (closed early, or none came), goes as she is.
class DressForTheDate : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const Level17* level = Level17::Instance.Get();
        const GameObject* panel = level ? level->DressUp.Get() : nullptr;
        if (!panel || !panel->ActiveInHierarchy()) return std::nullopt;
        const bool dressUp = !m_askedForAd && hands.Take();
        m_askedForAd = true;
        const Button* option = LabelledButton(*panel, dressUp ? "DRESS UP (AD)" : "GO AS I AM");
        if (!option) return "looking at the dress-up choice";
        hands.Tap(*option);
        return dressUp ? "dressing up for the date" : "going as she is";
    }

private:
    bool m_askedForAd = false;
};

// The star quiz: counts the stars shown and answers with the button that reads that number
// (played badly: with another one).
class CountTheStars : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        GameObject* root = Engine::Current().FindPath("Level20(Clone)");
        const Level20* quiz = root ? root->GetComponent<Level20>() : nullptr;
        if (!quiz || !quiz->starsHud || !quiz->starsHud->ActiveInHierarchy()) return std::nullopt;
        if (m_answered) return "waiting for the answer to be marked";
        int shown = 0;
        for (const Ref<Animator>& star : quiz->Stars) shown += star && star->gameObject().ActiveInHierarchy();
        const std::string count = std::to_string(shown);
        const bool well = hands.PlayWell();
        for (const Ref<Text>& label : quiz->OptionText) {
            const Transform* option = label ? label->transform().Parent() : nullptr;
            const Button* button = option ? PressableButton(&option->Owner()) : nullptr;
            if (!button || (label->text == count) != well) continue;
            hands.Tap(*button);
            m_answered = true;
            return fmt::format("answering {} stars with {}", shown, label->text);
        }
        return "looking for the answer buttons";
    }

private:
    bool m_answered = false;
};

// The bridge run: holds the run button up to a little before each hurdle and waits there for its
// bar to sink, then runs over it while it stays down. Played badly, it waits for the bar to rise
// instead and runs into it, until the lives are gone and the save-me offer continues the run for
// a watched ad; from then on it runs well.
class RunTheBridge : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        Level7* level = Level7::Instance.Get();
        if (!level || level->CurrentState != Level7::states::CrossBridge) return std::nullopt;
        if (const SaveMeMenuManager* offer = SaveMeMenuManager::instance.Get()) {
            hands.Release();
            const Button* save = offer->saveButton ? PressableButton(&offer->saveButton->gameObject()) : nullptr;
            if (!save) return "waiting for the continue ad";
            hands.Tap(*save);
            m_careless = false;  // once continued, it runs well
            return "continuing the run for an ad";
        }
        if (level->GotoPlayer) {
            hands.Release();
            return "waiting at the finish for the dog";
        }
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const Button* run = game ? PressableButton(game->RunButton.Get()) : nullptr;
        const ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
        const GameObject* heroine = controller ? controller->currentPlayer.Get() : nullptr;
        if (!run || !heroine || !heroine->ActiveInHierarchy()) {
            // A hit hides the HUD while the hurdles stand still: the run starts over from there.
            hands.Release();
            m_hurdle = -1;
            return "waiting to run";
        }
        if (!m_careless) m_careless = !hands.PlayWell();
        const bool careless = *m_careless;
        hands.WatchClosely();

        const float at = heroine->transform.Position().z;
        const int next = NextBar(*level, at);
        if (next < 0) return RunOn(hands, *run, "running to the finish");
        const Transform* bar = &level->HurdlesColliders[static_cast<std::size_t>(next)]->transform();
        if (next != m_hurdle) {
            m_hurdle = next;
            m_sawOther = m_going = false;
        }
        if (!m_going) {
            if (at < bar->Position().z - kWaitBefore) return RunOn(hands, *run, "running up to the next hurdle");
            // Waiting there until the bar has just turned the way wanted: sunk (it stays down
            // longer than it takes to cross), or, played badly, risen.
            const bool open = bar->Position().y < kSunk;
            if (open == careless) m_sawOther = true;
            else if (m_sawOther) m_going = true;
        }
        if (m_going) return RunOn(hands, *run, careless ? "running into the hurdle" : "running over the sunk hurdle");
        hands.Release();
        return careless ? "waiting for the hurdle to rise" : "waiting for the hurdle to sink";
    }

private:
    static constexpr float kWaitBefore = 1.0f;  // metres before a bar's middle she waits at
    static constexpr float kPast = 0.6f;        // metres beyond it where she is clear of it
    static constexpr float kSunk = -0.55f;      // a bar's height below which she passes over it

    // The index of the nearest hurdle's bar she is not yet clear of, or -1.
    static int NextBar(const Level7& level, float at) {
        int next = -1;
        float nearest = 0;
        for (std::size_t i = 0; i < level.HurdlesColliders.size(); ++i) {
            const BoxCollider* volume = level.HurdlesColliders[i].Get();
            const float z = volume ? volume->transform().Position().z : 0;
            if (volume && at < z + kPast && (next < 0 || z < nearest)) {
                next = static_cast<int>(i);
                nearest = z;
            }
        }
        return next;
    }

    static std::string RunOn(Hands& hands, const Button& run, std::string doing) {
        if (!hands.Holding()) hands.Hold(run);
        return doing;
    }

    std::optional<bool> m_careless;  // decided at the first look at the run
    int m_hurdle = -1;               // the index of the hurdle watched
    bool m_sawOther = false;  // the bar was seen the other way than wanted since she waited
    bool m_going = false;     // running past it
};

}  // namespace

void AddChoicesTactics(LevelTactics& tactics) {
    tactics.Add<RunTheBridge>("Level7");
    tactics.Add<FaceTheWolf>("Level15");
    tactics.Add<DressForTheDate>("Level17");
    tactics.Add<CountTheStars>("Level20");
}

}  // namespace kiko::bot
