#pragma once
// The tactics of the levels decided by a choice or by timing: the bridge run, the wolf, the
// bridge date and the star quiz.

namespace kiko::bot {

class LevelTactics;

void AddChoicesTactics(LevelTactics& tactics);

}  // namespace kiko::bot
