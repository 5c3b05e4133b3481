// The level game's board: the plain board with the level's goals, move limit, star scores and
// jelly limit as its level gives them. Goal progress, score, power pieces and presentation come
// with the level game.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

class GXGameBoard : public PZGameBoard {
public:
    // The scene's board when it is a level board, else none.
    static GXGameBoard* Instance();

    bool useGoals = false;
    std::vector<GXGameGoal::GoalInfo> goals;
    int maxMoves = -1;
    bool useOverrideStarScores = false;
    std::vector<int> overrideStarScores = {1000, 2000, 3000};
    int maxJellySpawnsPerTurn = 1;

    bool IsLevelBoard() const override { return true; }

protected:
    void ApplyLevelBoardKeys(const LevelFile& level) override;
};

} // namespace GXProto
