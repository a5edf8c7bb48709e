#include "bot/tactics/Fights.h"

#include "bot/LevelTactics.h"
#include "game/GamePlayManager.h"
#include "levels/KIckBoxingHudManager.h"
#include "platform/ui/Button.h"

#include <optional>

namespace kiko::bot {
namespace {

// Where the marker is when a kick lands: the perfect window in the middle of the sweep, or, to
// lose, the far end of it, a miss.
struct Window {
    float from;
    float to;
    [[nodiscard]] bool Holds(float v) const { return v >= from && v <= to; }
};
constexpr Window kPerfect{2.33f, 2.67f};
constexpr Window kMiss{3.4f, 4.0f};

// The heroine's turn: watches the marker frame by frame and kicks when it will be inside the
// window the turn aims for. A tap reaches the button a frame or two after the finger goes down,
// so the marker must be in the window on both of the next two frames, going by how far it moved
// since the last look.
class KickInTheWindow : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const KIckBoxingHudManager* hud = KIckBoxingHudManager::instance.Get();
        if (!game || !game->KickBoxingHud || !game->KickBoxingHud->ActiveInHierarchy() || !hud) return std::nullopt;
        const Slider* marker = hud->TimeSlider.Get();
        const Button* kick = PressableButton(hud->KickButton.Get());
        if (!kick || !marker || !marker->gameObject().ActiveInHierarchy()) {
            m_turn.reset();
            return "waiting for the heroine's turn";
        }
        if (m_turn && m_turn->kicked) return "kicking";
        if (!m_turn) m_turn = Turn{hands.PlayWell(), false, {}};
        hands.WatchClosely();

        const float v = marker->value();
        const std::optional<float> step = m_turn->marker.Step(v);
        if (!step) return "watching the marker";
        const Window window = m_turn->well ? kPerfect : kMiss;
        if (!window.Holds(v + *step) || !window.Holds(v + 2 * *step)) return "watching the marker";
        hands.Tap(*kick);
        m_turn->kicked = true;
        return "kicking";
    }

private:
    struct Turn {
        bool well;
        bool kicked = false;
        MarkerWatch marker;
    };
    std::optional<Turn> m_turn;  // the heroine's turn under way
};

}  // namespace

void AddFightsTactics(LevelTactics& tactics) {
    tactics.Add<KickInTheWindow>("Level9");
    tactics.Add<KickInTheWindow>("Level18");
}

}  // namespace kiko::bot
