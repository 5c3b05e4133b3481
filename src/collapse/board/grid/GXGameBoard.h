// The level game's board: the plain board with the level's goals, move limit, star scores and
// jelly limit as its level gives them, the player's score, and the level board's handling of the
// matches the driver destroys.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

class GemMatch;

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
    int score = 0;

    bool IsLevelBoard() const override { return true; }

    // ---- score and goals ----------------------------------------------------------------------
    // The block's points times the level game's multiplier (single precision, truncated) join the
    // score; the first goal that takes the block advances; then the tallies.
    void OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent) override;
    void OnTileDestroyed(PZGameGridCell* gridCell, DestroyType destroyType, bool silent) override;
    // Tallies emptied, score 0, every goal reset and numbered in order.
    void Reset() override;
    int GetScore(GXGameGoal::ScoreType) const { return score; }
    int GetGoalCount() const override { return int(goals.size()); }
    bool IsGoalCompleted(int goalIndex) const override;
    bool AreAllGoalsCompleted() const override;
    // The first goal of info's type that matches it by kind (counts aside); none while goals are off.
    const GXGameGoal::GoalInfo* FindGoal(const GXGameGoal::GoalInfo& info) const;
    // The first unfinished sequence goal.
    const GXGameGoal::GoalInfo* GetCurrentActiveAssemblePiecesGoal() const;
    int GetDestroyedPowerPieceCount(GXGameGoal::PowerPieceType t) const;
    // The level game's multiplier (1 without one).
    static float ScoreMultiplier();

    // ---- the matches the driver destroys --------------------------------------------------------
    // The player took a match: its combinations are tallied and the move goes to analytics.
    void OnMatchMade(GemMatch& match);
    // A match about to be destroyed: the host hears of it first.
    void OnDestroyMatch(const std::shared_ptr<GemMatch>& match, const std::vector<std::shared_ptr<GemMatch>>& allMatches);
    // Whether to destroy the block now (false when its cell refuses).
    bool AboutToDestroyBlock(PZGameBlock* block, bool silent, GemMatch* match, int matchIndex, DestroyType destroyType);

protected:
    void ApplyLevelBoardKeys(const LevelFile& level) override;
};

} // namespace GXProto
