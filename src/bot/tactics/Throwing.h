#pragma once
// The tactics of the levels played by throwing and timing: the fish food thrown into the lake,
// the fire lit, skewered and cooked, and the stone thrown at the birds.

namespace kiko::bot {

class LevelTactics;

void AddThrowingTactics(LevelTactics& tactics);

}  // namespace kiko::bot
