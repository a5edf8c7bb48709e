#pragma once
// The kickboxing fights: the kick timed by the marker that sweeps across the fight HUD's bar.

namespace kiko::bot {

class LevelTactics;

void AddFightsTactics(LevelTactics& tactics);

}  // namespace kiko::bot
