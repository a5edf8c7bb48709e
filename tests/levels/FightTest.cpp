// The kickboxing fights at both fight indices: the marker's reading as the kick's quality, the
// marker getting faster with every attack, health at exactly 0 ending the fight, the kick's
// sounds once per attack across its impact window, the ad break only after a win, and the
// heroine's cheer where a level sets "Joy".

#include "LevelTest.h"

#include "game/AudioManager.h"
#include "levels/CharacterVfxAndSoundsManager.h"
#include "levels/KIckBoxingHudManager.h"
#include "levels/Level9.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "shared/GameConstants.h"

#include <algorithm>
#include <functional>

namespace kiko {
namespace {

using Turn = KIckBoxingHudManager::State;

// Drives a fight through the HUD and level singletons, which the helpers dereference unchecked, so
// StartFight has to come before them. Tests that loop over cases call StartFight again for each
// one, because a kick changes health, marker speed and turn.
class Fight : public test::LevelTest {
protected:
    /// The fight at `index`, past its opening: the heroine's first turn.
    void StartFight(int index = 9) {
        GameConstants::TutorialCompleted();
        Play(index);
        SkipOpening();
    }
    static KIckBoxingHudManager& Hud() { return *KIckBoxingHudManager::instance; }
    static Level9& Bout() { return *Level9::Instance; }
    static float Marker() { return Hud().TimeSlider->value(); }
    // The fight counts as going on while its HUD panel is shown, so waits on this end when the
    // panel closes, not when a health value runs out.
    static bool Fighting() { return GamePlayManager::Instance->KickBoxingHud->ActiveInHierarchy(); }

    /// Runs frames until `done` holds or `patience` seconds pass; true when it holds.
    bool Until(const std::function<bool()>& done, double patience = 30) {
        // Tests the condition before each frame, so one that already holds costs no frame; the
        // check after the loop covers the last frame run. Patience is counted in frame lengths,
        // not wall-clock time.
        for (double t = 0; t < patience; t += kFrame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    /// In the heroine's turn, waits for the marker to lie in [low, high] and presses the kick
    /// button as a player does; false when her turn or the marker does not come.
    bool TapBetween(float low, float high) {
        // The end of the fight also stops this wait, so a finished fight returns false at once
        // instead of using up the 30 seconds.
        if (!Until([] { return !Fighting() || Hud().CurrentState == Turn::PlayerTurn; })) return false;
        if (!Fighting()) return false;
        // The marker is sampled once a frame, so the band must be wide enough not to be jumped
        // over: at 4 units a second, a band of 0.2 is crossed in 0.05 s.
        if (!Until([&] { return Marker() >= low && Marker() <= high; }, 10)) return false;
        return Hud().KickButton->GetComponent<Button>()->Click();
    }
    /// Live copies of the effects source playing `clip`.
    static int Playing(const Clip& clip) {
        // A count rather than a flag, so that a test can tell one copy of a sound from several
        // playing at once.
        int n = 0;
        Engine::Current().ForEachObject([&](GameObject& object) {
            const auto* source = object.GetComponent<AudioSource>();
            if (object.ActiveInHierarchy() && source && source->clip == clip && source->IsPlaying()) ++n;
            return true;
        });
        return n;
    }
};

TEST_F(Fight, TheMarkerWhereTheKickLandsGivesItsQuality) {
    const struct {
        float marker;
        float damage;
        float attackerCombo;
        float defenderCombo;
    } cases[] = {
        {2.33f, 0.25f, 0.25f, 0.25f}, {2.5f, 0.25f, 0.25f, 0.25f}, {2.67f, 0.25f, 0.25f, 0.25f},  // perfect
        {2.0f, 0.2f, 0.5f, 0.5f},     {2.2f, 0.2f, 0.5f, 0.5f},    {2.8f, 0.2f, 0.5f, 0.5f},     // moderate
        {3.0f, 0.15f, 0.75f, 0.5f},   {1.8f, 0.15f, 0.75f, 0.5f},                                // low
        {1.66f, 0.1f, 1.0f, 1.0f},    {3.33f, 0.1f, 1.0f, 1.0f},   {1.2f, 0.1f, 1.0f, 1.0f},     // miss
    };
    for (const int index : {9, 17}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "index " << index << ", marker " << c.marker);
            StartFight(index);
            // The marker is placed and the kick made with no frame between, so the sweep cannot
            // carry an edge value such as 2.33 into the next zone.
            Hud().TimeSlider->SetValueWithoutNotify(c.marker);
            Hud().HitButtonClicked();
            EXPECT_FLOAT_EQ(Bout().SubtractionFactor, c.damage);
            EXPECT_TRUE(Bout().Player->GetBool("Attack"));
            EXPECT_FALSE(Bout().Opponenet->GetBool("Attack"));
            // Both animators get a combo value, but only the attacker gets "Attack". The two
            // values differ in the low zone alone: 0.75 for the kick, 0.5 for the one who takes
            // it.
            EXPECT_FLOAT_EQ(Bout().Player->GetFloat("Combo"), c.attackerCombo);
            EXPECT_FLOAT_EQ(Bout().Opponenet->GetFloat("Combo"), c.defenderCombo);
            EXPECT_FALSE(Hud().KickButton->ActiveSelf());
            EXPECT_FALSE(GamePlayManager::Instance->KickBoxingPause->ActiveSelf());
            EXPECT_EQ(Hud().CurrentState, Turn::AttackInProgres);
        }
    }
}

TEST_F(Fight, TheOpponentAttacksTwoSecondsAfterItWasHitWhereTheUnseenMarkerIs) {
    StartFight();
    ASSERT_TRUE(TapBetween(2.4f, 2.6f));
    // Were this click counted, the factor would be 2.0: it starts at 1.0 and gains 0.5 with each
    // attack.
    Hud().HitButtonClicked();  // a second kick during the attack changes nothing
    EXPECT_FLOAT_EQ(Hud().Factor, 1.5f);
    Seconds(2.05);
    EXPECT_FLOAT_EQ(Bout().O_Health, 0.75f);
    EXPECT_FLOAT_EQ(Hud().OpponentHealth->fillAmount(), 0.75f);
    EXPECT_EQ(Hud().CurrentState, Turn::OpponentTurn);
    EXPECT_FALSE(Hud().TimeSlider->gameObject().ActiveSelf());
    EXPECT_TRUE(GamePlayManager::Instance->KickBoxingPause->ActiveSelf());

    // Now 1.9 s into the opponent's turn, just short of its two seconds; the 0.15 s below carries
    // the fight past them.
    Seconds(1.9);
    EXPECT_EQ(Hud().CurrentState, Turn::OpponentTurn);
    Hud().TimeSlider->SetValueWithoutNotify(3.05f);  // where the marker is when the opponent kicks
    // Fixes the direction as well. At 1.5 units a second the marker gains at most 0.225 in 0.15 s,
    // reaching 3.275, still short of the miss at 3.33; moving down, it would head for the moderate
    // zone.
    Hud().increase = true;
    Seconds(0.15);
    EXPECT_EQ(Hud().CurrentState, Turn::AttackInProgres);
    EXPECT_TRUE(Bout().Opponenet->GetBool("Attack"));
    EXPECT_FLOAT_EQ(Bout().SubtractionFactor, 0.15f);
    Seconds(2.1);
    EXPECT_FLOAT_EQ(Bout().P_Health, 0.85f);
    EXPECT_EQ(Hud().CurrentState, Turn::PlayerTurn);
    EXPECT_TRUE(Hud().KickButton->ActiveSelf());
}

TEST_F(Fight, EveryAttackOfEitherSideMakesTheMarkerFasterUpToFourUnitsASecond) {
    StartFight();
    EXPECT_FLOAT_EQ(Hud().Factor, 1.0f);
    // Four opponent attacks of up to 0.25 could use up a health of 1. The opponent needs no such
    // help, as five misses cost it only 0.5.
    Bout().P_Health = 100;  // the fight lasts as long as the test needs
    int attacks = 0;
    Turn before = Hud().CurrentState;
    while (attacks < 9) {
        if (Hud().CurrentState == Turn::PlayerTurn) {
            ASSERT_TRUE(TapBetween(3.4f, 3.9f));  // misses: the opponent stays up
        } else {
            Frames(1);
        }
        // Counts the change into the attack state, not the state itself, which lasts for many
        // frames.
        if (Hud().CurrentState == Turn::AttackInProgres && before != Turn::AttackInProgres) {
            ++attacks;
            // The sixth attack gives 1 + 6 * 0.5 = 4; the seventh to ninth would give 4.5 to 5.5
            // and so show the cap.
            EXPECT_FLOAT_EQ(Hud().Factor, std::min(1.0f + 0.5f * static_cast<float>(attacks), 4.0f)) << attacks;
            EXPECT_EQ(Hud().PreviousState, attacks % 2 == 1 ? Turn::PlayerTurn : Turn::OpponentTurn);
        }
        before = Hud().CurrentState;
    }
}

TEST_F(Fight, HealthReachingExactlyZeroEndsTheFightInTheHeroinesFavour) {
    const struct {
        const char* kicks;
        float low, high;
        // The counts are those that use up a health of 1: 4 * 0.25, 5 * 0.2 and 10 * 0.1. The low
        // zone's 0.15 does not divide 1, so it cannot land on 0.
        int count;
    } cases[] = {{"perfect", 2.4f, 2.6f, 4}, {"moderate", 2.05f, 2.25f, 5}, {"missed", 3.4f, 3.9f, 10}};
    for (const int index : {9, 17}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "index " << index << ", " << c.kicks);
            StartFight(index);
            Bout().P_Health = 100;
            int kicks = 0;
            // The limit of 20, twice the largest expected count, stops the loop if the fight does
            // not end.
            while (Fighting() && kicks < 20) {
                ASSERT_TRUE(TapBetween(c.low, c.high));
                ++kicks;
                ASSERT_TRUE(Until([] { return !Fighting() || Hud().CurrentState == Turn::PlayerTurn; }, 10));
            }
            EXPECT_EQ(kicks, c.count);
            // An exact comparison on purpose: 0.1 and 0.2 have no exact float value, so repeated
            // subtraction may leave a tiny remainder. One above 0 would also cost an extra kick
            // and break the count.
            EXPECT_EQ(Bout().O_Health, 0.0f);
            EXPECT_EQ(Hud().OpponentHealth->fillAmount(), 0.0f);
            EXPECT_TRUE(GameConstants::LevelWin);
            Frames(1);
            EXPECT_TRUE(Bout().Player->GetCurrentAnimatorStateInfo().IsName("Celbrate"));
        }
    }
}

TEST_F(Fight, TheHeroineLosesWhenHerHealthReachesZero) {
    StartFight(17);
    // The weakest attack, a miss, takes 0.1, and stronger ones go below 0. Health is therefore
    // checked as at most 0, while the bar must read exactly 0.
    Bout().P_Health = 0.1f;  // any attack of the opponent's is her last
    ASSERT_TRUE(TapBetween(3.4f, 3.9f));
    ASSERT_TRUE(Until([] { return !Fighting(); }, 10));
    EXPECT_LE(Bout().P_Health, 0.0f);
    EXPECT_EQ(Hud().PlayerHealth->fillAmount(), 0.0f);
    EXPECT_GT(Bout().O_Health, 0.0f);
    EXPECT_FALSE(GameConstants::LevelWin);
    Frames(1);
    EXPECT_TRUE(Bout().Player->GetCurrentAnimatorStateInfo().IsName("Sorrow"));
}

TEST_F(Fight, TheKickSoundsOncePerAttackThoughItsImpactSpansFrames) {
    StartFight();
    const VfxContainer& perfect = Bout().Player->gameObject().GetComponent<CharacterVfxAndSoundsManager>()->Container[0];
    ParticleSystem& sparks = *perfect.VFX.front();
    // The second round shows that the once-per-attack limit is lifted again for the next attack.
    for (int attack = 0; attack < 2; ++attack) {
        SCOPED_TRACE(attack);
        ASSERT_TRUE(TapBetween(2.4f, 2.6f));
        // The perfect kick's impact: normalised 0.18 to 0.25 of its 5 s, from 0.9 s to 1.25 s.
        Seconds(0.85);
        EXPECT_FALSE(sparks.isPlaying());
        EXPECT_EQ(Playing(perfect.Kick), 0);
        // At 1.2 s the impact has been running for 0.3 s, so a sound started on every frame of it
        // would show as more than one copy.
        Seconds(0.35);
        EXPECT_TRUE(sparks.isPlaying());
        EXPECT_EQ(Playing(perfect.Kick), 1);
        EXPECT_EQ(Playing(perfect.Hurt), 1);
        ASSERT_TRUE(Until([] { return Hud().CurrentState == Turn::PlayerTurn; }));
    }
}

TEST_F(Fight, OnlyAWinOpensTheAdBreakAndItComesBeforeTheWinCutscene) {
    // The won fights run first, so an ad panel that outlived its fight would make the lost ones
    // fail.
    for (const bool won : {true, false}) {
        for (const int index : {9, 17}) {
            SCOPED_TRACE(testing::Message() << "index " << index << (won ? ", won" : ", lost"));
            StartFight(index);
            (won ? Bout().O_Health : Bout().P_Health) = 0.1f;
            if (won) Bout().P_Health = 100;
            ASSERT_TRUE(TapBetween(3.4f, 3.9f));
            ASSERT_TRUE(Until([] { return !Fighting(); }, 10));
            GameObject& cutscene = *(won ? Bout().LevelEndCutScene : Bout().LevelEndCutSceneFail);
            ASSERT_TRUE(Until([&] { return cutscene.ActiveSelf(); }, 5)) << "the closing animation's event";
            // Read on the frame the wait first sees the cutscene active, so the ad must already be
            // up by then.
            EXPECT_EQ(Shown("WaitForAd(Clone)"), won);
            EXPECT_FALSE((won ? Bout().LevelEndCutSceneFail : Bout().LevelEndCutScene)->ActiveSelf());
        }
    }
}

TEST_F(Fight, TheHeroineCheersWhereALevelSetsJoyWithTheHudHidden) {
    GameConstants::TutorialCompleted();
    Play(10);
    SkipOpening();
    GamePlayManager& game = *GamePlayManager::Instance;
    ASSERT_TRUE(game.Hud->ActiveSelf());
    auto& heroine = *Heroine()->GetComponent<Animator>();
    heroine.SetBool("Joy", true);
    // One frame is enough for the animator to enter the state and for the request to be cleared,
    // so one setting gives one cheer.
    Frames(1);
    EXPECT_TRUE(heroine.GetCurrentAnimatorStateInfo().IsName("Joy"));
    EXPECT_FALSE(heroine.GetBool("Joy"));
    EXPECT_FALSE(game.Hud->ActiveSelf());
    EXPECT_EQ(AudioManager::Instance->Sounds->clip, AudioManager::Instance->Yippie);
    Seconds(2.05);
    EXPECT_FALSE(heroine.GetCurrentAnimatorStateInfo().IsName("Joy"));
    EXPECT_TRUE(game.Hud->ActiveSelf());
}

}  // namespace
}  // namespace kiko
