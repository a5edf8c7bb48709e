#pragma once
// The coin-fly animator of the level-complete menu and the store: spawns coin sprites one by one
// on game time at its pop position; each flies along a curve to the coin display (quick to leave,
// slowing as it lands), which counts its share of
// the amount on arrival. It only animates: the coin balance is written before it starts, and the
// display shows the balance less what is still on its way.

#include "game/RoyalItemDisplayer.h"
#include "platform/engine/Behaviour.h"

#include <array>

namespace kiko {

class RoyalCollectingController : public Behaviour {
public:
    /// When the collecting sound plays: never, as each coin starts, or as each coin arrives.
    enum class SoundMode { None, Start_Beginning, End_The_Collect };
    friend constexpr auto EnumNames(SoundMode) {
        return std::to_array<EnumEntry<SoundMode>>({{SoundMode::None, "None"},
                                                    {SoundMode::Start_Beginning, "Start_Beginning"},
                                                    {SoundMode::End_The_Collect, "End_The_Collect"}});
    }

    /// The inactive coin sprite that is copied for each coin.
    Ref<GameObject> itemPrefab;
    /// Where the coins start (the store points it at the pressed pack); the animator's own
    /// position when unset.
    Ref<Transform> popPosition;
    /// The display the coins fly to; the one on the header's coin label when unset.
    Ref<RoyalItemDisplayer> itemDisplayer;
    /// Seconds of game time between two coins, and each coin's flight.
    float emissionRate = 0.1f;
    float flightTime = 0.6f;
    /// How far the flights bow to the right of the straight way, as a share of its length; the
    /// coins bow by different amounts around it and so fan out.
    float curve = 0.3f;
    /// The most coins that fly for one amount; above it each coin carries a share.
    int maxItems = 20;
    SoundMode soundMode = SoundMode::End_The_Collect;
    /// Blocks input while the coins fly.
    Ref<GameObject> Stoper;

    static void Describe(TypeInfo<RoyalCollectingController>& t);

    /// Plays the `quantity` coins just paid flying to the display: one coin each, up to maxItems.
    void CollectItem(int quantity);
    /// Shows the input blocker.
    void StopIntraction();
    /// Coins still to land when the animator stops (deactivated or destroyed): the display
    /// counts them at once.
    void OnDisable() override;

private:
    Routine Collect(int quantity);
    Routine Fly(Ref<GameObject> coin, Vector3 from, Vector3 offset, int share, int index);
    /// Where `place` shows on the screen: its rectangle's centre, or its position without one.
    [[nodiscard]] static Vector3 OnScreen(const Transform& place);
    void PlayCollectingSound() const;
    [[nodiscard]] RoyalItemDisplayer* Display() const;

    /// Coins paid whose sprites have not landed yet, and the display told to expect them.
    int m_toLand = 0;
    Ref<RoyalItemDisplayer> m_expecting;
};

}  // namespace kiko
