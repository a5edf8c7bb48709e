#include "game/GameState.h"

#include "game/CharactercutsomizationManager.h"
#include "game/LevelCompleteManager.h"
#include "game/MainMenumanager.h"
#include "game/PauseListener.h"
#include "game/SaveMeMenuManager.h"
#include "platform/engine/AppStatics.h"

namespace kiko {

// The records live here, so a program that uses any of them links the reset registered below.
CharactercutsomizationManager::ProcessState CharactercutsomizationManager::processState;
LevelCompleteManager::ProcessState LevelCompleteManager::processState;
MainMenumanager::ProcessState MainMenumanager::processState;
PauseListener::ProcessState PauseListener::processState;
SaveMeMenuManager::ProcessState SaveMeMenuManager::processState;

void GameState::Reset() {
    CharactercutsomizationManager::processState = {};
    LevelCompleteManager::processState = {};
    MainMenumanager::processState = {};
    PauseListener::processState = {};
    SaveMeMenuManager::processState = {};
}

KIKO_AT_APP_START(&GameState::Reset);

}  // namespace kiko
