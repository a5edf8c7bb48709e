/*
 * Keeps the player's progress, coins and switches directly in PlayerPrefs, one integer key per
 * value, so a getter and its setter meet only by spelling the same key. Each getter supplies the
 * value for a key not yet written: 0, except 10 for the maximum level count. Setters overwrite
 * what is stored, but the coin and rating ones read the old value first and add to it.
 */
#include "shared/GameConstants.h"

#include "platform/engine/AppStatics.h"
#include "platform/engine/PrefsStore.h"

namespace kiko {

int GameConstants::GetLevel() { return PlayerPrefs::GetInt("Levels", 0); }
void GameConstants::SetLevels(int Level) { PlayerPrefs::SetInt("Levels", Level); }
int GameConstants::GetMaxLevelPlayed() { return PlayerPrefs::GetInt("NumberOfLevelsPlayed", 0); }
void GameConstants::SetMaxLevelPlayed(int Number) { PlayerPrefs::SetInt("NumberOfLevelsPlayed", Number); }
int GameConstants::GetMaxLevels() { return PlayerPrefs::GetInt("GetMaxLevels", 10); }
int GameConstants::GetCoins() { return PlayerPrefs::GetInt("Coins", 0); }
// The argument is a change, not a new balance: with 50 stored, -20 writes 30.
void GameConstants::SetCoins(int CoinsToAdd) { PlayerPrefs::SetInt("Coins", CoinsToAdd + GetCoins()); }
int GameConstants::GetMusic() { return PlayerPrefs::GetInt("Music", 0); }
void GameConstants::SetMusic(int Status) { PlayerPrefs::SetInt("Music", Status); }
int GameConstants::GetSound() { return PlayerPrefs::GetInt("Sound", 0); }
void GameConstants::SetSound(int Status) { PlayerPrefs::SetInt("Sound", Status); }
int GameConstants::GetTyping() { return PlayerPrefs::GetInt("TYPINGSOUNDS", 0); }
void GameConstants::SetTyping(int Status) { PlayerPrefs::SetInt("TYPINGSOUNDS", Status); }
int GameConstants::isFirstTime() { return PlayerPrefs::GetInt("FirstTime", 0); }
void GameConstants::FirstTime() { PlayerPrefs::SetInt("FirstTime", 1); }
int GameConstants::IsTutorial() { return PlayerPrefs::GetInt("ShowTutorial", 0); }
void GameConstants::TutorialCompleted() { PlayerPrefs::SetInt("ShowTutorial", 1); }
int GameConstants::GetRated() { return PlayerPrefs::GetInt("DoShowRateUS", 0); }
void GameConstants::SetRated() { PlayerPrefs::SetInt("DoShowRateUS", GetRated() + 1); }
int GameConstants::IsGameplayed() { return PlayerPrefs::GetInt("IS_GAME_ALREADY_PLAYED", 0); }
void GameConstants::Gameplayed() { PlayerPrefs::SetInt("IS_GAME_ALREADY_PLAYED", 1); }

// LevelWin lives in memory rather than under a key, so it is registered here as app state.
KIKO_APP_STATICS(GameConstants::LevelWin);

}  // namespace kiko
