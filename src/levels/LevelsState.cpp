#include "levels/LevelsState.h"

#include "levels/Level17.h"
#include "levels/Level2.h"
#include "platform/engine/AppStatics.h"

namespace kiko {

// The records live here, so a program that uses any of them links the reset registered below.
Level17::ProcessState Level17::processState;
Level2::ProcessState Level2::processState;

void LevelsState::Reset() {
    Level17::processState = {};
    Level2::processState = {};
}

KIKO_AT_APP_START(&LevelsState::Reset);

}  // namespace kiko
