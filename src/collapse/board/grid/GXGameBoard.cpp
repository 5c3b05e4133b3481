#include "collapse/board/grid/GXGameBoard.h"

#include "collapse/board/grid/LevelFile.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"

namespace GXProto {

GXGameBoard* GXGameBoard::Instance() { return dynamic_cast<GXGameBoard*>(PZGameBoard::Instance()); }

void GXGameBoard::ApplyLevelBoardKeys(const LevelFile& level) {
    useGoals = level.useGoals;
    if (level.goals) {
        goals = *level.goals;
    } else if (SharedSpritesHolderGX::HasInstance()) {
        goals = SharedSpritesHolderGX::Instance()->defaultGoals;
    } else {
        goals.clear();
    }
    maxMoves = level.maxMoves;
    useOverrideStarScores = level.useOverrideStarScores;
    overrideStarScores.assign(level.overrideStarScores.begin(), level.overrideStarScores.end());
    maxJellySpawnsPerTurn = level.maxJellySpawnsPerTurn;
    // The top panel takes the level's star scores as they now stand.
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->SetupPanel();
    }
}

} // namespace GXProto
