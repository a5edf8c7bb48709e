#pragma once
// The tactics of the levels played on the hit-and-dig panel: the apple tree, the locked door's
// key and the buried treasure.

namespace kiko::bot {

class LevelTactics;

void AddDiggingTactics(LevelTactics& tactics);

}  // namespace kiko::bot
