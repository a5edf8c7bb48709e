#pragma once
// The level catalogue (Settings/LevelCatalogue): one record per stored level index, in play
// order. It is the one place that says what each level is: its template under "Levels/", the
// objective the pause menu repeats, the start point in the gameplay scene, the fighters of a
// fight, and how the game treats it (whether it can be lost, whether it starts play itself, ...).
// The menu spawner's level list, the pause menu's objectives and the gameplay controller's start
// points are filled from it when they load; the level count is its length. The start-up data
// check reads it and stops at a record that names no template or no start point.

#include "platform/engine/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kiko {

/// The two names the fight HUD shows above the health bars.
struct LevelFighters {
    std::string player;
    std::string opponent;

    static void Describe(TypeInfo<LevelFighters>& t) {
        t.Field("player", &LevelFighters::player);
        t.Field("opponent", &LevelFighters::opponent);
    }
};

struct LevelRecord {
    /// How the level-complete menu reads the outcome.
    enum class Outcome : std::int32_t {
        /// Always won: the level has no way to fail.
        Won = 0,
        /// A run that is lost when the level leaves GameConstants.LevelWin false (the bridge).
        CanBeLost = 1,
        /// A match won or lost at once (the fights by LevelWin, the choice by its own Win): it
        /// marks the game as played and always offers Next (a replay after a loss).
        WinOrLose = 2,
    };
    friend constexpr auto EnumNames(Outcome) {
        using E = Outcome;
        return std::to_array<EnumEntry<E>>({{E::Won, "Won"}, {E::CanBeLost, "CanBeLost"}, {E::WinOrLose, "WinOrLose"}});
    }

    /// The template's resource name under "Levels/".
    std::string levelTemplate;
    /// What the pause menu says the level is about.
    std::string objective;
    /// The name of the start point under the gameplay scene's "StartPoints" (World/StartPoints).
    std::string startPoint;
    /// Set for a fight: the heroine's and the opponent's names.
    LevelFighters fighters;
    Outcome outcome = Outcome::Won;
    /// The level's own script starts play (or it needs no walking): the opening cutscene's end
    /// does not spawn the heroine.
    bool startsPlayItself = false;
    /// Whether the opening cutscene's end asks for an interstitial.
    bool adAtOpeningEnd = true;
    /// The bridge run's camera rig (TPSCam3) replaces TPSCam2 when the heroine spawns.
    bool runCamera = false;

    [[nodiscard]] bool IsFight() const { return !fighters.opponent.empty(); }

    static void Describe(TypeInfo<LevelRecord>& t) {
        t.Field("template", &LevelRecord::levelTemplate);
        t.Field("objective", &LevelRecord::objective);
        t.Field("startPoint", &LevelRecord::startPoint);
        t.Field("fighters", &LevelRecord::fighters);
        t.Field("outcome", &LevelRecord::outcome);
        t.Field("startsPlayItself", &LevelRecord::startsPlayItself);
        t.Field("adAtOpeningEnd", &LevelRecord::adAtOpeningEnd);
        t.Field("runCamera", &LevelRecord::runCamera);
    }
};

struct LevelCatalogue {
    static constexpr const char* kPath = "Settings/LevelCatalogue";
    /// The root of the start points in the gameplay scene, and the template it is made from.
    static constexpr const char* kStartPoints = "StartPoints";
    static constexpr const char* kStartPointsTemplate = "World/StartPoints";

    std::vector<LevelRecord> levels;

    static void Describe(TypeInfo<LevelCatalogue>& t) { t.Field("levels", &LevelCatalogue::levels); }

    /// The running engine's catalogue (read once and shared); empty when the assets have none.
    [[nodiscard]] static const LevelCatalogue& Current();
    /// The number of levels.
    [[nodiscard]] static int Count();
    /// The record of stored level `index`; nullptr outside the catalogue.
    [[nodiscard]] static const LevelRecord* At(int index);
    /// Whether `index` is the last level of the journey.
    [[nodiscard]] static bool IsLast(int index);
    /// Whether level `index` is a fight (played on the fight HUD, without walking).
    [[nodiscard]] static bool IsFight(int index);
    /// The template names by index (MenuManager.Levels).
    [[nodiscard]] static std::vector<std::string> Templates();
    /// The objectives by index (the pause menu's LevelObjective).
    [[nodiscard]] static std::vector<std::string> Objectives();
};

}  // namespace kiko
