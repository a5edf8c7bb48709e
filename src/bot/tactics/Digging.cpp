#include "bot/tactics/Digging.h"

#include "bot/LevelTactics.h"
#include "game/GamePlayManager.h"
#include "levels/Level2HudController.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <optional>

namespace kiko::bot {
namespace {

// The panel's marker runs over a bar from 0 to 1; a tap counts as good in the green, strictly
// between 0.4 and 0.6, and as poor (less progress) elsewhere. A tap lands a frame after it is
// given, so the player aims at where the marker will be by then (one more step as it moved since
// the last look): well inside the green for a good tap, well outside it for a poor one.
constexpr float kCentre = 0.5f;
constexpr float kAim = 0.08f;    // from the centre: a good tap
constexpr float kWide = 0.15f;   // from the centre: beyond it, a poor one

// The hit-and-dig panel: while its hit button shows, the marker is watched frame by frame and the
// button tapped as it passes where this turn's tap should land (in the green when playing well).
// The panel goes once its progress is full; until then the heroine stays where it holds her.
class HitInTheGreen : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const GameObject* shown = game ? game->PluckFruitController.Get() : nullptr;
        const Level2HudController* panel =
            shown && shown->ActiveInHierarchy() ? shown->GetComponent<Level2HudController>() : nullptr;
        if (!panel) {
            m_marker.Reset();
            return std::nullopt;
        }
        const Button* button = PressableButton(panel->HitButton.Get());
        const Slider* bar = panel->HitTime.Get();
        if (!button || !bar || !bar->gameObject().ActiveInHierarchy()) {
            // The stroke plays (or the stage is done): the next turn starts when the button is back.
            m_tapped = false;
            m_marker.Reset();
            return "waiting for the hit button";
        }
        hands.WatchClosely();
        const float marker = bar->value();
        const std::optional<float> step = m_marker.Step(marker);
        if (!step || m_tapped) return "watching the marker";
        if (!m_well) m_well = hands.PlayWell();
        const float off = std::abs(marker + *step - kCentre);
        if (*m_well ? off >= kAim : off <= kWide)
            return *m_well ? "waiting for the marker in the green" : "waiting for the marker off the green";
        hands.Tap(*button);
        m_tapped = true;
        const bool well = *m_well;
        m_well.reset();
        return well ? "hitting with the marker in the green" : "hitting with the marker off the green";
    }

private:
    MarkerWatch m_marker;
    std::optional<bool> m_well;     // whether this turn's tap is played well, once decided
    bool m_tapped = false;          // this turn's tap is given; the button has not gone yet
};

}  // namespace

void AddDiggingTactics(LevelTactics& tactics) {
    for (const char* level : {"Level2", "Level3", "Level6"}) tactics.Add<HitInTheGreen>(level);
}

}  // namespace kiko::bot
