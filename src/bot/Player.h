#pragma once
// The built-in player: plays the game as a person would, from what the screen shows. Called once
// after every frame by whoever runs the frames (`kiko story` headless, `kiko play --autoplay` in
// the window), it looks at what is up — a full-screen ad, a menu and its buttons by their labels,
// the gameplay HUD's objective, pause and jump buttons, the destinations the minimap marks — and
// acts through the player's own inputs: taps on the screen where a button is, the heroine walking
// to the marked destination (ThirdPersonController::SetDestination), the ad's close button. It
// never calls a game method to skip a step. Game code does not depend on it.
//
// Levels it is not asked to play it skips as a player can: the pause menu's skip, paid with a
// rewarded ad. When nothing it can see changes for a minute of real time, it is stuck there and
// says where (level, what it was doing, the objective, the heroine's position).

#include "bot/Habits.h"
#include "bot/JourneyReport.h"
#include "bot/LevelTactics.h"
#include "game/GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/ads/AdSlot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiko {
class CrossPromotionDialog;
}

namespace kiko::bot {

struct PlayerSettings {
    Policy policy = Policy::good;
    AdHabit ads = AdHabit::watch;
    std::uint64_t seed = 0;
    /// The level indices to play; the others are skipped. Empty: every level. The journey ends at
    /// the level-complete menu of the last of them.
    std::vector<int> levels;
};

class Player : public Hands {
public:
    enum class Outcome { Playing, Finished, Stuck };

    Player(Engine& engine, PlayerSettings settings);

    /// Looks at the game after a frame and acts on what it sees.
    void Step();
    /// Ends the journey as stuck with `why` (the caller ran out of time); a finished one stays so.
    void GiveUp(const std::string& why);

    [[nodiscard]] Outcome State() const { return m_outcome; }
    /// Where and why the player got stuck; empty unless stuck.
    [[nodiscard]] const std::string& Stuck() const { return m_stuck; }
    /// The report so far; its totals are read when the journey ends.
    [[nodiscard]] const JourneyReport& Report() const { return m_report; }
    /// The index of the level at whose level-complete menu the journey ends.
    [[nodiscard]] int LastLevel() const;

private:
    /// What the player does about an ad on screen; false when none is up.
    bool WatchAd();
    void React();
    void LevelComplete(GameObject& menu);
    void PauseMenu(GameObject& menu);
    void RateDialog(GameObject& dialog);
    void PlayLevel();
    /// Starts a report row when a new gameplay scene is up; closes a skipped level's row.
    void NoticeLevel();
    [[nodiscard]] bool Plays(int index) const;
    /// The open menu of that catalogue name ("MainMenu" → "MainMenu(Clone)"), or nullptr.
    [[nodiscard]] GameObject* Menu(std::string_view name) const;
    /// The cross-promotion dialog on screen, or nullptr.
    [[nodiscard]] const CrossPromotionDialog* CrossPromotion() const;
    /// Taps the button where it is on the screen (a finger down and up at its middle).
    void Tap(const Button& button) override;
    void Hold(const Button& button) override;
    void Release() override;
    [[nodiscard]] bool Holding() const override { return m_holding.has_value(); }
    void Swipe(Vector2 from, Vector2 to, double seconds) override;
    void WatchClosely() override { m_nextReaction = 0; }
    [[nodiscard]] bool Take() override { return m_choices.Take(); }
    [[nodiscard]] bool PlayWell() override;
    /// Moves the finger of a swipe under way; false when none is.
    bool Swiping();
    /// Taps the menu's active, interactable button labelled `label`; false when there is none.
    bool TapLabelled(GameObject& menu, std::string_view label);
    /// What the player sees, as one text: when it changes, the journey goes on.
    [[nodiscard]] std::string Sight() const;
    [[nodiscard]] std::string Where() const;
    void Finish();

    Engine& m_engine;
    PlayerSettings m_settings;
    Choices m_choices;
    JourneyReport m_report;
    LevelTactics m_tactics;
    Outcome m_outcome = Outcome::Playing;
    std::string m_stuck;

    double m_nextReaction = 0;    // real clock of the next look-and-act
    double m_lastChange = 0;      // real clock of the last change in sight
    std::string m_lastSight;
    std::string m_doing = "starting";

    struct AdSeen {
        ads::AdFormat format;
        double since;
        bool closed;
    };
    std::optional<AdSeen> m_ad;
    int m_adsEnded = 0;

    struct SwipeMove {
        Vector2 from, to;
        double start, seconds;
        bool arrived;
    };
    std::optional<SwipeMove> m_swipe;  // finger 0, drawn across frames
    std::optional<Vector2> m_holding;  // where finger 1 is held down

    // The gameplay visit under way and the level-complete menu's decisions.
    Ref<GamePlayManager> m_scene;  // the gameplay controller of the visit the open row belongs to
    std::unique_ptr<LevelTactic> m_tactic;
    Ref<GameObject> m_menu;  // the level-complete menu being dealt with
    double m_menuSeenAt = 0;  // game clock when it opened
    std::string m_result;
    bool m_giftDecided = false;
    bool m_claimDecided = false;
    double m_claimedAt = -1;
    int m_adsEndedAtClaim = 0;
    int m_skipTries = 0;
    Ref<GameObject> m_ratingDialog;  // the rate dialog answered, and whether the answer is to rate
    bool m_rates = false;
    double m_skipAskedAt = 0;
    bool m_skipFoundNoAd = false;  // a skip of this visit got the no-video notice
};

}  // namespace kiko::bot
