#include "bot/tactics/Throwing.h"

#include "bot/LevelTactics.h"
#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "levels/Level13.h"
#include "levels/Level14LiteFIreControler.h"
#include "levels/level14.h"
#include "motion/BallLauncher.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace kiko::bot {
namespace {

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

// A minigame's component on its stage while the stage is on screen, else nullptr.
template <class T>
const T* OnStage(const GameObject* stage) {
    return Shown(stage) ? stage->GetComponent<T>() : nullptr;
}

// The ad break's "Please Wait" over the stopped game: nothing moves until it closes.
bool AdBreakShown() {
    const MenuManager* menus = MenuManager::Instance.Get();
    return menus && !menus->WaitForAd.empty() && Shown(Engine::Current().FindPath(menus->WaitForAd + "(Clone)"));
}

// The deliberate misses of a minigame that cannot be lost, only tried again: at least `least`
// before the hit, at most `most`; in between, the policy says whether this try is played well.
class Misses {
public:
    Misses(int least, int most) : m_least(least), m_most(most) {}

    /// Whether the try about to be made hits.
    [[nodiscard]] bool Hits(Hands& hands) {
        const bool hits = m_missed >= m_least && (m_missed >= m_most || hands.PlayWell());
        if (!hits) ++m_missed;
        return hits;
    }

private:
    int m_least;
    int m_most;
    int m_missed = 0;
};

// The fish level: the throw button shows at the lake; pressing it throws the food.
class ThrowFishFood : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const Button* button = game ? PressableButton(game->ThowFishFood.Get()) : nullptr;
        if (!button) return std::nullopt;
        hands.Tap(*button);
        return "throwing the fish food";
    }
};

// The fire level's staged minigame: rub the sticks until the fire burns, skewer the meat with the
// marker in the green zone, turn the food over the fire until it is cooked.
class LightFireAndCook : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const level14* level = level14::Instance.Get();
        const auto* fire = OnStage<Level14LiteFIreControler>(level ? level->LitFireController.Get() : nullptr);
        if (!fire) return std::nullopt;
        if (AdBreakShown()) return "waiting for the ad break";
        if (Shown(fire->LitFireControls.Get()))
            return Rub(hands, *fire->LitFireControls, "rubbing the sticks");
        if (Shown(fire->CookFoodControls.Get()))
            return Rub(hands, *fire->CookFoodControls, "turning the food");
        const GameObject* skewer = fire->PutFoodOnRoadControls.Get();
        const Transform* button = Shown(skewer) ? skewer->transform.Find("SkewerButton") : nullptr;
        const Button* press = button ? PressableButton(&button->Owner()) : nullptr;
        if (!press || !fire->AutoFill) {
            m_marker.Reset();
            return "watching the fire";
        }
        return Skewer(hands, *press, fire->AutoFill->value());
    }

private:
    // One stroke across the area, the other way each time, until the level takes the area away.
    std::string Rub(Hands& hands, const GameObject& area, std::string_view doing) {
        const RectTransform* rect = area.GetComponent<RectTransform>();
        if (!rect) return "looking for the drag area";
        const Rect r = rect->WorldRect();
        Vector2 from{r.xMin() + r.width * 0.2f, r.center().y};
        Vector2 to{r.xMax() - r.width * 0.2f, r.center().y};
        if (m_backStroke) std::swap(from, to);
        m_backStroke = !m_backStroke;
        hands.Swipe(from, to, kStroke);
        return std::string(doing);
    }

    // Watches the marker frame by frame and presses where it will be inside the green zone (or, on
    // a deliberate miss, well outside it) when the press lands, two frames on.
    std::string Skewer(Hands& hands, const Button& button, float marker) {
        hands.WatchClosely();
        if (!m_hits) m_hits = m_misses.Hits(hands);
        const std::optional<float> step = m_marker.Step(marker);
        if (!step) return "watching the skewer's marker";
        const float landing = marker + 2 * *step;
        const bool press = *m_hits ? std::abs(landing - 0.5f) < 0.08f : std::abs(landing - 0.5f) > 0.3f;
        if (!press) return *m_hits ? "timing the skewer" : "timing a miss of the skewer";
        hands.Tap(button);
        m_hits.reset();
        m_marker.Reset();
        return "pressing skewer";
    }

    static constexpr double kStroke = 1;  // seconds of one rubbing stroke
    Misses m_misses{0, 2};
    std::optional<bool> m_hits;  // the try under way hits
    MarkerWatch m_marker;
    bool m_backStroke = false;
};

// The bird hunt's stone throw: a swipe up from the bottom of the screen sets the meter by how far
// the finger goes (a fifth of the screen lands in the green zone) and throws when it is lifted. A
// deliberate miss or more comes first, too far up and too short in turn; after each the stone flies
// and comes back before the next swipe.
class ThrowStones : public LevelTactic {
public:
    std::optional<std::string> Act(Hands& hands) override {
        const Level13* level = Level13::Instance.Get();
        const auto* launcher = OnStage<BallLauncher>(level ? level->throwController.Get() : nullptr);
        if (!launcher) return std::nullopt;
        if (AdBreakShown()) return "waiting for the ad break";
        const bool flying = launcher->ball && Shown(&launcher->ball->gameObject());
        if (m_thrown) {
            if (flying) m_flown = true;
            if (!m_flown || flying) return "watching the stone";
            m_thrown = m_flown = false;
        }
        if (!Shown(launcher->Hud.Get())) return "waiting for the throw";
        const bool hits = m_misses.Hits(hands);
        const float height = static_cast<float>(Screen::height());
        const float length = hits ? 0.19f : (m_missesMade++ % 2 == 0 ? 0.6f : 0.04f);
        const Vector2 from{static_cast<float>(Screen::width()) / 2, 0.1f * height};
        hands.Swipe(from, from + Vector2{0, length * height}, kSwipe);
        m_thrown = true;
        return hits ? "throwing at the bird" : "throwing wide on purpose";
    }

private:
    static constexpr double kSwipe = 0.5;  // seconds of a throwing swipe
    Misses m_misses{1, 3};
    int m_missesMade = 0;
    bool m_thrown = false;  // a stone was thrown and has not come back yet
    bool m_flown = false;   // ...and was seen in flight
};

}  // namespace

void AddThrowingTactics(LevelTactics& tactics) {
    tactics.Add<ThrowFishFood>("Level5");
    tactics.Add<LightFireAndCook>("Level14");
    tactics.Add<ThrowStones>("Level13");
}

}  // namespace kiko::bot
