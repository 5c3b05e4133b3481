/*
 * Keeps the level's rules on the board: it takes goals, move limit and star scores from a level,
 * writes them back out as keys, and follows score and goal progress while blocks and tiles are
 * destroyed. The destruction handlers add points, pass the event to the goals and then hand it to
 * the plain board, whose tallies the power piece count reads. The goal array may be the level
 * game's default one, held in common with its holder, so a change to a goal's state here can show
 * there too.
 */
#include "collapse/board/grid/GXGameBoard.h"
#include "engine/util/Enum.h"

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/LevelFile.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/analytics/QFAnalyticsManager.h"

namespace GXProto {

// The cast gives null when the current board is of another kind or there is none, so callers have
// to check.
GXGameBoard* GXGameBoard::Instance() { return dynamic_cast<GXGameBoard*>(PZGameBoard::Instance()); }

// Goals come from one of three places: the level's own list, else the shared defaults, else an
// empty array. Only the level's own list is copied and reset here.
void GXGameBoard::ApplyLevelBoardKeys(const LevelFile& level) {
    useGoals = level.useGoals;
    if (level.goals) {
        goals = *level.goals;
        // Each goal read from keys starts again with a state of its own (the read's copy keeps
        // its own).
        for (std::size_t i = 0; i < goals.size(); ++i) {
            goals[i].goalState.reset();
            goals[i].Reset();
            goals[i].SetGoalIndex(int(i));
        }
    } else if (SharedSpritesHolderGX::HasInstance()) {
        // The level game's default goals themselves, as they stand: the board's own reset starts
        // them again when the level starts.
        goals.Share(SharedSpritesHolderGX::Instance()->defaultGoals);
    } else {
        // Swaps in a new array instead of emptying the current one, which may still be the shared
        // defaults.
        goals.clear();
    }
    maxMoves = level.maxMoves;
    useOverrideStarScores = level.useOverrideStarScores;
    overrideStarScores.assign(level.overrideStarScores.begin(), level.overrideStarScores.end());
    maxJellySpawnsPerTurn = level.maxJellySpawnsPerTurn;
    // The top panel takes the level's star scores as they now stand.
    if (BattleTopPanel::HasInstance()) {
        // Has to come after the star scores are assigned, or the panel would be set up with the
        // previous level's.
        BattleTopPanel::Instance()->SetupPanel();
    }
}

// Writes flat keys with the goal's index in the name, such as "goal0_goalType" and "goal1_score".
// Counts, scores and weights go out as decimal strings, while the flags stay booleans.
void GXGameBoard::SerializeLevelBoardKeys(Engine::Json::Object& map) const {
    map["useGoals"] = useGoals;
    map["goalCount"] = std::to_string(goals.size());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const GXGameGoal::GoalInfo& goal = goals[i];
        const std::string key = "goal" + std::to_string(i);
        map[key + "_goalType"] = Engine::EnumToString(goal.goalType);
        map[key + "_gemType"] = Engine::EnumToString(goal.gemType);
        map[key + "_gemCount"] = std::to_string(goal.gemCount);
        map[key + "_obstacleType"] = Engine::EnumToString(goal.obstacleType);
        map[key + "_scoreType"] = Engine::EnumToString(goal.scoreType);
        map[key + "_score"] = std::to_string(goal.score);
        map[key + "_powerPieceType"] = Engine::EnumToString(goal.powerPieceType);
        map[key + "_powerPieceCount"] = std::to_string(goal.powerPieceCount);
        // The key is left out when the goal has no tile name, unlike a missing block prefab below,
        // which is written as null.
        if (goal.tileName) {
            map[key + "_tileName"] = *goal.tileName;
        }
        map[key + "_tileCount"] = std::to_string(goal.tileCount);
        // The pieces go into an object of their own under the goal's key, numbered from 0 again
        // for each goal: "spawnWeight0", "spawnWeight1".
        if (goal.assembledPieces) {
            Engine::Json::Object pieces;
            for (std::size_t j = 0; j < goal.assembledPieces->size(); ++j) {
                const GXGameGoal::AssembledPieceInfo& piece = (*goal.assembledPieces)[j];
                const std::string n = std::to_string(j);
                if (piece.blockPrefab) {
                    pieces["spawnBlockPrefab" + n] = *piece.blockPrefab;
                } else {
                    pieces["spawnBlockPrefab" + n] = nullptr;
                }
                pieces["spawnWeight" + n] = std::to_string(piece.weight);
                pieces["spawnParams" + n] = piece.spawnParams;
                pieces["activeWeightScale" + n] = piece.activeWeightScale;
                pieces["columns" + n] = piece.columns;
            }
            map[key + "_assembledPieces"] = std::move(pieces);
        }
    }
    map["maxMoves"] = std::to_string(maxMoves);
    map["useOverrideStarScores"] = useOverrideStarScores;
    // Exactly three scores are written whatever the list's length: {500, 900} gives "500", "900"
    // and "0", and a fourth entry would be dropped.
    for (std::size_t i = 0; i < 3; ++i) {
        map["overrideStarScores" + std::to_string(i)] = std::to_string(i < overrideStarScores.size() ? overrideStarScores[i] : 0);
    }
    map["maxJellySpawnsPerTurn"] = std::to_string(maxJellySpawnsPerTurn);
}

// The level index is ignored. The result is a new vector, so adding or removing entries in it
// leaves the board's array alone.
std::vector<GXGameGoal::GoalInfo> GXGameBoard::LoadGoalsFromLevel(int) {
    if (const GXGameBoard* board = Instance()) {
        return board->goals;
    }
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    return holder && holder->defaultGoals ? *holder->defaultGoals : std::vector<GXGameGoal::GoalInfo>{};
}

float GXGameBoard::ScoreMultiplier() {
    return GXGame::HasInstance() ? GXGame::Instance()->GetScoreMultiplier() : 1.0f;
}

void GXGameBoard::OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent) {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // Silent destruction earns no points unless the driver itself is forcing silence, when play
    // still has to count. The goals and the plain board are told in either case, even with a null
    // block.
    if (block && (!silent || (driver && driver->ForceSilent))) {
        const float points = ScoreMultiplier() * float(block->Points);
        // Truncated for each block, not for the sum: at a multiplier of 1.5, two blocks of 25
        // points add 37 each, 74 in all.
        score += int(points);
    }
    for (auto& goal : goals) {
        // Stops at the first goal that accepts the block, so one block never advances two goals
        // and the goals' order matters.
        if (goal.OnBlockDestroyed(block, destroyType, silent)) {
            break;
        }
    }
    PZGameBoard::OnBlockDestroyed(block, destroyType, silent);
}

void GXGameBoard::OnTileDestroyed(PZGameGridCell* gridCell, DestroyType destroyType, bool silent) {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (gridCell && (!silent || (driver && driver->ForceSilent))) {
        const float points = ScoreMultiplier() * float(gridCell->Points);
        score += int(points);
    }
    for (auto& goal : goals) {
        // No early stop here, unlike for blocks: every goal hears of the tile.
        goal.OnTileDestroyed(gridCell, destroyType, silent);
    }
    PZGameBoard::OnTileDestroyed(gridCell, destroyType, silent);
}

// When the array is the shared one, this restarts the default goals themselves.
void GXGameBoard::Reset() {
    PZGameBoard::Reset();
    score = 0;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        goals[i].Reset();
        goals[i].SetGoalIndex(int(i));
    }
}

bool GXGameBoard::IsGoalCompleted(int goalIndex) const {
    if (goalIndex < 0 || goalIndex >= int(goals.size())) {
        return false;
    }
    return goals[std::size_t(goalIndex)].IsGoalCompleted();
}

bool GXGameBoard::AreAllGoalsCompleted() const {
    // A board with goals off or without goals never counts as completed, though the loop alone
    // would answer true for an empty list.
    if (!useGoals || goals.empty()) {
        return false;
    }
    for (int i = 0; i < int(goals.size()); ++i) {
        if (!IsGoalCompleted(i)) {
            return false;
        }
    }
    return true;
}

namespace {
// Equal only when both goals have a sequence and the entries agree in every field at the same
// positions; two goals without a sequence do not match.
bool SamePieces(const GXGameGoal::GoalInfo& a, const GXGameGoal::GoalInfo& b) {
    if (!a.assembledPieces || !b.assembledPieces || a.assembledPieces->size() != b.assembledPieces->size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.assembledPieces->size(); ++i) {
        const auto& p = (*a.assembledPieces)[i];
        const auto& q = (*b.assembledPieces)[i];
        if (p.blockPrefab != q.blockPrefab || p.weight != q.weight || p.spawnParams != q.spawnParams ||
            p.activeWeightScale != q.activeWeightScale || p.columns != q.columns) {
            return false;
        }
    }
    return true;
}
} // namespace

// The result points into the board's goal array, so it must not be kept once the goals are
// replaced.
const GXGameGoal::GoalInfo* GXGameBoard::FindGoal(const GXGameGoal::GoalInfo& info) const {
    if (!useGoals) {
        return nullptr;
    }
    using T = GXGameGoal::GoalType;
    for (const auto& goal : goals) {
        if (goal.goalType != info.goalType) {
            continue;
        }
        bool same = false;
        switch (goal.goalType) {
        case T::ClearPieces:
            // The obstacle type is compared only for obstacle goals; for other gems a difference
            // there is ignored.
            same = goal.gemType == info.gemType && (goal.gemType != GemType::Obstacle || goal.obstacleType == info.obstacleType);
            break;
        case T::ScorePoints: same = goal.scoreType == info.scoreType; break;
        case T::UsePowerPieces: same = goal.powerPieceType == info.powerPieceType; break;
        case T::ClearTiles: same = goal.tileName == info.tileName; break;
        case T::AssemblePieces: same = SamePieces(goal, info); break;
        }
        if (same) {
            return &goal;
        }
    }
    return nullptr;
}

// Goals are taken in array order, so a later sequence becomes current only once the earlier ones
// are completed. Unlike FindGoal, this does not look at useGoals.
const GXGameGoal::GoalInfo* GXGameBoard::GetCurrentActiveAssemblePiecesGoal() const {
    for (const auto& goal : goals) {
        if (goal.goalType == GXGameGoal::GoalType::AssemblePieces && !goal.IsGoalCompleted()) {
            return &goal;
        }
    }
    return nullptr;
}

int GXGameBoard::GetDestroyedPowerPieceCount(GXGameGoal::PowerPieceType t) const {
    const auto none = ObstacleType::None;
    switch (t) {
    case GXGameGoal::PowerPieceType::LineClear:
        // Both directions count towards the same goal: 2 vertical and 3 horizontal pieces give 5.
        return GetDestroyedBlockCount(GemType::Power_ClearVertical, none) +
               GetDestroyedBlockCount(GemType::Power_ClearHorizontal, none);
    case GXGameGoal::PowerPieceType::AreaClear: return GetDestroyedBlockCount(GemType::Power_ClearArea, none);
    case GXGameGoal::PowerPieceType::ColorClear: {
        int sum = 0;
        // Colour pieces have one bit per type, so doubling from 1024 to 65536 visits seven types.
        // The loop relies on those values staying consecutive bits.
        for (int bit = 1024; bit <= 65536; bit <<= 1) {
            sum += GetDestroyedBlockCount(GemType(bit), none);
        }
        return sum;
    }
    default: return 0;
    }
}

} // namespace GXProto
