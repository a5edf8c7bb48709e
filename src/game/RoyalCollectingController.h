#pragma once
// The coin-fly animator of the level-complete menu and the store: spawns coin sprites one by one
// on game time at its pop position; each flies to the coin display, which counts it on arrival.
// It only animates: the coin balance is written before it starts.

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
    SoundMode soundMode = SoundMode::End_The_Collect;
    /// Blocks input while the coins fly.
    Ref<GameObject> Stoper;

    static void Describe(TypeInfo<RoyalCollectingController>& t);

    /// Plays `quantity` coins flying to the display.
    void CollectItem(int quantity);
    /// Shows the input blocker.
    void StopIntraction();

private:
    Routine Collect(int quantity);
    Routine Fly(Ref<GameObject> coin, Vector3 from);
    void PlayCollectingSound() const;
    [[nodiscard]] RoyalItemDisplayer* Display() const;
};

}  // namespace kiko
