#pragma once
// The kickboxing fights: the kick timed by the marker that sweeps across the fight HUD's bar.

#include "bot/LevelTactics.h"

namespace kiko::bot {

void AddFightsTactics(LevelTactics& tactics);

}  // namespace kiko::bot
