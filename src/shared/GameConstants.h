#pragma once
// The player's persistent progress and audio switches, each a key of the preference store (no
// cache: a write is visible to the next read anywhere), and the in-memory outcome of a level.

namespace kiko {

struct GameConstants {
    /// The level being played was won; set by levels that can be lost, read by level completion.
    static inline bool LevelWin = false;

    /// "Levels": index of the level the gameplay scene plays next (0-based).
    static int GetLevel();
    static void SetLevels(int Level);
    /// "NumberOfLevelsPlayed": index of the furthest unlocked level.
    static int GetMaxLevelPlayed();
    static void SetMaxLevelPlayed(int Number);
    /// "GetMaxLevels": never written, so 10.
    static int GetMaxLevels();
    /// "Coins": the balance. SetCoins adds its argument (negative to spend); nothing clamps it.
    static int GetCoins();
    static void SetCoins(int CoinsToAdd);
    /// "Music" and "Sound": 1 is on, anything else off.
    static int GetMusic();
    static void SetMusic(int Status);
    static int GetSound();
    static void SetSound(int Status);
    /// The story's typing sound: 1 on.
    static int GetTyping();
    static void SetTyping(int Status);
    /// "FirstTime": 1 once the audio defaults were written.
    static int isFirstTime();
    static void FirstTime();
    /// "ShowTutorial": nonzero once the first level's tutorial is done.
    static int IsTutorial();
    static void TutorialCompleted();
    /// "DoShowRateUS": the rate-prompt counter; SetRated adds one.
    static int GetRated();
    static void SetRated();
    /// "IS_GAME_ALREADY_PLAYED": 1 once a level that can be lost reached its end.
    static int IsGameplayed();
    static void Gameplayed();
};

}  // namespace kiko
