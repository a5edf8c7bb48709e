// The built-in player. Sections, in order: the step (ads, then a look-and-act at a person's
// pace); the menus; the gameplay scene; seeing and tapping; what it reports.

#include "bot/Player.h"

#include "ads/CrossPromoManager.h"
#include "ads/CrossPromotionDialog.h"
#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "motion/MapMarker.h"
#include "platform/input/InputState.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared/GameConstants.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiko::bot {
namespace {

constexpr double kReaction = 0.25;   // real seconds between two looks
constexpr double kReading = 1.0;     // real seconds a new menu is read before it is acted on
constexpr double kCloseAfter = 1.0;  // real seconds an ad is watched before closing it early
constexpr double kPatience = 60;     // real seconds without a change in sight: stuck
constexpr double kAdPatience = 10;   // real seconds a claim waits for its ad to come and go
constexpr double kSkipRetry = 5;   // real seconds before asking again for a skip that did not come
constexpr int kSkipTries = 5;
constexpr float kArrived = 0.5f;     // metres from a destination that count as there

// The nearest destination the minimap marks under `object` (active, shown markers only).
void NearestMarked(GameObject& object, const Vector3& from, MapMarker*& nearest, float& distance) {
    if (!object.ActiveInHierarchy()) return;
    if (MapMarker* marker = object.GetComponent<MapMarker>();
        marker && marker->IsActiveAndEnabled() && marker->isActive && marker->markerSize > 0) {
        const Vector3 d = marker->getPosition() - from;
        const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
        if (horizontal < distance) {
            distance = horizontal;
            nearest = marker;
        }
    }
    for (const auto& child : object.transform.Children()) NearestMarked(*child, from, nearest, distance);
}

GameObject* Heroine() {
    const ThirdPersonGameController* game = ThirdPersonGameController::Instance.Get();
    GameObject* heroine = game ? game->currentPlayer.Get() : nullptr;
    return heroine && heroine->ActiveInHierarchy() ? heroine : nullptr;
}

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

Player::Player(Engine& engine, PlayerSettings settings)
    : m_engine(engine), m_settings(std::move(settings)), m_choices(m_settings.policy, m_settings.seed) {
    std::ranges::sort(m_settings.levels);
}

// ---- The step

void Player::Step() {
    if (m_outcome != Outcome::Playing) return;
    m_report.ReadEvents(m_engine);
    if (Swiping()) return;
    if (WatchAd()) return;
    const double now = m_engine.GetClock().realtime;
    if (now < m_nextReaction) return;
    m_nextReaction = std::max(m_nextReaction, now + kReaction);
    React();
    if (m_outcome != Outcome::Playing) return;
    if (std::string sight = Sight(); sight != m_lastSight) {
        m_lastSight = std::move(sight);
        m_lastChange = now;
    } else if (now - m_lastChange > kPatience) {
        GiveUp(fmt::format("nothing changed for {:.0f} s", kPatience));
    }
}

bool Player::WatchAd() {
    // The player acts on the ads the test network serves; real ads are not the player's to steer.
    ads::AdNetworkControls* controls = ads::MobileAds::TestControls();
    if (!controls) return false;
    ads::AdNetworkControls& network = *controls;
    // Where the player's ads fail, no show gets as far as the screen.
    if (m_settings.ads == AdHabit::fail) network.SetNextShowOutcome(ads::ShowOutcome::Fail);
    const double now = m_engine.GetClock().realtime;
    if (network.IsAdOnScreen()) {
        if (const std::optional<ads::AdOnScreenInfo> ad = m_ad ? std::nullopt : network.AdOnScreen()) {
            m_ad = AdSeen{ad->format, now, false};
            m_report.AdShown(ad->format);
        }
        if (m_ad && m_settings.ads == AdHabit::closeEarly && !m_ad->closed && now - m_ad->since >= kCloseAfter) {
            network.CloseAdOnScreen();
            m_ad->closed = true;
        }
        m_lastChange = now;
        return true;
    }
    if (m_ad) {
        const bool rewarded = m_ad->format == ads::AdFormat::Rewarded || m_ad->format == ads::AdFormat::RewardedInterstitial;
        if (rewarded && !m_ad->closed) m_report.RewardEarned();
        m_ad.reset();
        ++m_adsEnded;
        m_nextReaction = now + kReaction;
        m_lastChange = now;
    }
    return false;
}

void Player::React() {
    NoticeLevel();
    const MenuManager* menus = MenuManager::Instance.Get();
    if (!menus) return;
    if (const CrossPromotionDialog* promotion = CrossPromotion()) {
        // It stands in for an ad over the paused game, above the scene's menus: closed once it
        // lets itself be.
        m_doing = "closing the cross promotion";
        const Button* close = promotion->closeButton.Get();
        if (close && PressableButton(&close->gameObject())) Tap(*close);
    } else if (GameObject* alert = Menu(menus->NoVideoAlert)) {
        m_doing = "closing the no-video notice";
        if (m_skipTries > 0) m_skipFoundNoAd = true;
        TapLabelled(*alert, "CONTINUE");
    } else if (GameObject* complete = Menu(menus->LevelComplete)) {
        LevelComplete(*complete);
    } else if (GameObject* pause = Menu(menus->PauseMenu)) {
        PauseMenu(*pause);
    } else if (GameObject* rating = Menu("NativeAndroidRateDialogMenu")) {
        RateDialog(*rating);
    } else if (GameObject* mainMenu = Menu(menus->MainMenu)) {
        m_doing = "pressing Play";
        TapLabelled(*mainMenu, "PLAY");
    } else if (GameObject* customization = Menu(menus->CharacterCustomization)) {
        m_doing = "pressing Next";
        TapLabelled(*customization, "NEXT");
    } else if (m_scene) {
        PlayLevel();
    } else {
        m_doing = "waiting for the game";
    }
}

// ---- The menus

void Player::LevelComplete(GameObject& menu) {
    const double now = m_engine.GetClock().realtime;
    if (m_menu.Get() != &menu) {
        // A person reads the result first; the interstitial that follows comes meanwhile.
        m_menu = &menu;
        m_menuSeenAt = m_engine.GetClock().time;
        const Transform* title = menu.transform.Find("Title");
        const Text* text = title ? title->Owner().GetComponent<Text>() : nullptr;
        m_result = text && text->text == "ACTIVITY COMPLETED" ? "won" : "failed";
        m_giftDecided = m_claimDecided = false;
        m_claimedAt = -1;
        m_doing = "reading the result";
        m_nextReaction = now + kReading;
        return;
    }
    const Transform* gift = menu.transform.Find("GiftSystem");
    if (gift && gift->Owner().ActiveInHierarchy()) {
        if (m_giftDecided) {
            m_doing = "waiting for the gift";
            return;
        }
        m_giftDecided = true;
        // The first gift is free and cannot be declined.
        const bool take = !LabelledButton(menu, "NO THANKS") || Take();
        m_doing = take ? "claiming the gift" : "declining the gift";
        TapLabelled(menu, take ? "CLAIM GIFT" : "NO THANKS");
        return;
    }
    if (!m_claimDecided) {
        m_claimDecided = true;
        // The claim pays the countdown's value times ten: at "X 0" it pays nothing.
        const Transform* timer = menu.transform.Find("Dialoge/Claim/Timer");
        const Text* count = timer ? timer->Owner().GetComponent<Text>() : nullptr;
        if (LabelledButton(menu, "CLAIM") && !(count && count->text == "X 0") && Take()) {
            m_doing = "claiming the multiplied reward";
            TapLabelled(menu, "CLAIM");
            m_claimedAt = now;
            m_adsEndedAtClaim = m_adsEnded;
            return;
        }
    }
    if (m_claimedAt >= 0 && m_adsEnded == m_adsEndedAtClaim && now - m_claimedAt < kAdPatience) {
        m_doing = "waiting for the claim's ad";
        return;
    }
    m_report.EndLevel(m_result, m_menuSeenAt, GameConstants::GetCoins());
    const LevelRow& row = m_report.Rows().back();
    // A failed last level is played again (its Next replays it), as any other failed one.
    if (row.index == LastLevel() && m_result != "failed") {
        Finish();
        return;
    }
    m_doing = "pressing Next";
    if (!TapLabelled(menu, "NEXT")) m_doing = "looking for the Next button";
}

void Player::RateDialog(GameObject& dialog) {
    // "Enjoying kiko?": a player who takes offers gives five stars and rates; the others say later.
    const Transform* top = dialog.transform.Find("Panel/Stars/4");
    const Button* star = top ? PressableButton(&top->Owner()) : nullptr;
    if (m_ratingDialog.Get() != &dialog) {
        m_ratingDialog = &dialog;
        m_rates = Take();
    }
    if (!m_rates) {
        m_doing = "rating later";
        TapLabelled(dialog, "LATER");
    } else if (TapLabelled(dialog, "RATE")) {
        m_doing = "rating the game";
    } else if (star) {
        m_doing = "giving five stars";
        Tap(*star);
    }
}

void Player::PauseMenu(GameObject& menu) {
    const double now = m_engine.GetClock().realtime;
    const LevelRow* row = m_report.Current();
    if (row && !Plays(row->index)) {
        // A skip that found no ad (or whose ad was closed) leaves the menu open: try again later.
        if (m_skipTries > 0 && (m_skipTries >= kSkipTries || now - m_skipAskedAt < kSkipRetry)) {
            m_doing = m_skipFoundNoAd ? "waiting for the skip, which needs a rewarded ad, and none could load"
                                      : "waiting for the skip";
            return;
        }
        ++m_skipTries;
        m_skipAskedAt = now;
        m_doing = fmt::format("skipping the level (try {})", m_skipTries);
        if (!TapLabelled(menu, "SKIP LEVEL")) m_doing = "looking for the skip button";
        return;
    }
    m_doing = "resuming";
    TapLabelled(menu, "RESUME");
}

// ---- The gameplay scene

void Player::NoticeLevel() {
    GamePlayManager* game = GamePlayManager::Instance.Get();
    if (game == m_scene.Get()) return;
    // The visit before ended without its level-complete menu: the skip took it away.
    if (m_report.Current()) m_report.EndLevel(m_skipTries > 0 ? "skipped" : "left", m_engine.GetClock().time,
                                              GameConstants::GetCoins());
    m_scene = game;
    m_skipTries = 0;
    m_skipFoundNoAd = false;
    m_tactic.reset();
    Release();
    if (!game || !MenuManager::Instance) return;
    const int index = GameConstants::GetLevel();
    const std::vector<std::string>& levels = MenuManager::Instance->Levels;
    std::string name = index >= 0 && static_cast<std::size_t>(index) < levels.size()
                           ? levels[static_cast<std::size_t>(index)]
                           : "?";
    m_tactic = m_tactics.For(name);
    m_report.BeginLevel(index, std::move(name), m_engine.GetClock().time);
}

void Player::PlayLevel() {
    GamePlayManager* game = m_scene.Get();
    const LevelRow* row = m_report.Current();
    if (!game || !row) return;
    if (!Plays(row->index)) {
        for (const Ref<GameObject>& pause : {game->PauseButton, game->KickBoxingPause}) {
            const Button* button = PressableButton(pause.Get());
            if (!button) continue;
            m_doing = "pausing to skip the level";
            Release();
            Tap(*button);
            return;
        }
        // Without a pause button on screen (a cutscene, or a choice that hides the HUD) there is
        // no skipping: the player plays on as anyone would until one shows.
    }
    if (m_tactic)
        if (std::optional<std::string> doing = m_tactic->Act(*this)) {
            m_doing = std::move(*doing);
            return;
        }
    GameObject* heroine = Heroine();
    ThirdPersonController* walker = heroine ? heroine->GetComponent<ThirdPersonController>() : nullptr;
    if (!walker) {
        m_doing = "waiting for the heroine to be in play";
        return;
    }
    if (walker->HasDestination()) return;
    GameObject* level = m_engine.FindPath(row->templateName + "(Clone)");
    MapMarker* marker = nullptr;
    float distance = std::numeric_limits<float>::infinity();
    if (level) NearestMarked(*level, heroine->transform.Position(), marker, distance);
    if (!marker) {
        m_doing = "looking for a destination on the map";
        return;
    }
    if (distance <= kArrived) {
        m_doing = "standing at " + marker->gameObject().Path();
        return;
    }
    walker->SetDestination(marker->getPosition());
    m_doing = "walking to " + marker->gameObject().Path();
}

// ---- Seeing and tapping

const CrossPromotionDialog* Player::CrossPromotion() const {
    const CrossPromoManager* manager = CrossPromoManager::instance.Get();
    const GameObject* dialog = manager ? manager->CPObbject.Get() : nullptr;
    return dialog && dialog->ActiveInHierarchy() ? dialog->GetComponent<CrossPromotionDialog>() : nullptr;
}

GameObject* Player::Menu(std::string_view name) const {
    GameObject* menu = name.empty() ? nullptr : m_engine.FindPath(std::string(name) + "(Clone)");
    return menu && menu->ActiveInHierarchy() ? menu : nullptr;
}

void Player::Tap(const Button& button) {
    const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // Down and up fed together: the input system gives them two frames, so the tap is a click.
    const Vector2 where = rect->WorldRect().center();
    InputState& input = m_engine.Service<InputState>();
    input.TouchDown(0, where);
    input.TouchUp(0, where);
}

void Player::Hold(const Button& button) {
    const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Release();
    m_holding = rect->WorldRect().center();
    m_engine.Service<InputState>().TouchDown(1, *m_holding);
}

void Player::Release() {
    if (!m_holding) return;
    m_engine.Service<InputState>().TouchUp(1, *m_holding);
    m_holding.reset();
}

void Player::Swipe(Vector2 from, Vector2 to, double seconds) {
    m_engine.Service<InputState>().TouchDown(0, from);
    m_swipe = SwipeMove{from, to, m_engine.GetClock().realtime, std::max(seconds, 0.0), false};
}

bool Player::Swiping() {
    if (!m_swipe) return false;
    InputState& input = m_engine.Service<InputState>();
    if (m_swipe->arrived) {
        // Lifted a frame after it arrived, as a finger that stops before it leaves the glass.
        input.TouchUp(0, m_swipe->to);
        m_swipe.reset();
        m_nextReaction = m_engine.GetClock().realtime + kReaction;
        return true;
    }
    const double elapsed = m_engine.GetClock().realtime - m_swipe->start;
    const double done = m_swipe->seconds > 0 ? std::min(1.0, elapsed / m_swipe->seconds) : 1.0;
    input.TouchMove(0, m_swipe->from + (m_swipe->to - m_swipe->from) * static_cast<float>(done));
    m_swipe->arrived = done >= 1;
    m_lastChange = m_engine.GetClock().realtime;
    return true;
}

bool Player::PlayWell() {
    // How often this level has failed in the journey, from the report's rows.
    const LevelRow* row = m_report.Current();
    const auto failures = row ? std::ranges::count_if(m_report.Rows(), [&](const LevelRow& visit) {
        return visit.index == row->index && visit.result == "failed";
    }) : 0;
    return m_choices.PlayWell(static_cast<int>(failures));
}

bool Player::TapLabelled(GameObject& menu, std::string_view label) {
    const Button* button = LabelledButton(menu, label);
    if (button) Tap(*button);
    return button != nullptr;
}

std::string Player::Sight() const {
    std::string sight = fmt::format("{}|{}", m_engine.ActiveSceneIndex(), m_doing);
    for (const auto& root : m_engine.Roots())
        if (root->ActiveSelf() && root->Name().ends_with("(Clone)")) sight += "|" + root->Name();
    if (const GameObject* heroine = Heroine()) {
        // Walking counts as a change; standing still does not.
        const Vector3 p = heroine->transform.Position();
        sight += fmt::format("|{:.0f},{:.0f},{:.0f}", p.x, p.y, p.z);
    }
    if (const GamePlayManager* game = m_scene.Get(); game && Shown(game->MapTutorial) && game->MapIdicator)
        sight += "|" + game->MapIdicator->text;
    return sight;
}

std::string Player::Where() const {
    std::string where;
    if (const LevelRow* row = m_report.Current())
        where = fmt::format("level {} ({}), ", row->index, row->templateName);
    else
        where = fmt::format("scene {} {}, ", m_engine.ActiveSceneIndex(), m_engine.ActiveSceneName());
    where += m_doing;
    const GamePlayManager* game = m_scene.Get();
    if (game && Shown(game->MapTutorial) && game->MapIdicator)
        where += fmt::format("; objective \"{}\"", game->MapIdicator->text);
    else if (game)
        where += "; no objective shown";
    if (const GameObject* heroine = Heroine()) {
        const Vector3 p = heroine->transform.Position();
        where += fmt::format("; heroine at ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
    } else if (game) {
        where += "; heroine not in play";
    }
    return where;
}

// ---- What it reports

bool Player::Plays(int index) const {
    return m_settings.levels.empty() || std::ranges::binary_search(m_settings.levels, index);
}

int Player::LastLevel() const {
    if (!m_settings.levels.empty()) return m_settings.levels.back();
    const MenuManager* menus = MenuManager::Instance.Get();
    return menus ? static_cast<int>(menus->Levels.size()) - 1 : 0;
}

void Player::Finish() {
    m_outcome = Outcome::Finished;
    m_doing = "at the journey's end";
    m_report.ReadTotals(m_engine);
}

void Player::GiveUp(const std::string& why) {
    if (m_outcome != Outcome::Playing) return;
    m_outcome = Outcome::Stuck;
    m_stuck = fmt::format("{}: {}", why, Where());
    m_report.EndLevel("stuck", m_engine.GetClock().time, GameConstants::GetCoins());
    m_report.ReadTotals(m_engine);
}

}  // namespace kiko::bot
