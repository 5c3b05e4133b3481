/*
 * Answers whether a goal is done, how large it is and how much is left. Counts of blocks, tiles,
 * power pieces and score are read from GXGameBoard at each question, while a sequence advances its
 * own index as destroyed blocks are reported. GoalInfo::Reset creates that state, so it must run
 * before the first report or the sequence does not move. Reset also parses each piece's column
 * text into the set that ContainsColumn looks in.
 */
#include "collapse/board/grid/GXGameGoal.h"

#include <cctype>
#include <charconv>
#include <string>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"

namespace GXProto {

using Goal = GXGameGoal;

// Parses a comma-separated list of letters and zero-based numbers. On a board 7 wide, "A,c,5"
// gives 0, 2 and 5, and "7" is dropped without an error. With no board the width is 0 and the set
// stays empty.
void Goal::AssembledPieceInfo::PopulateColumnSet() {
    columnSet.clear();
    const PZGameBoard* board = PZGameBoard::Instance();
    const int width = board ? board->gridWidth : 0;
    std::string lower = columns;
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    std::size_t start = 0;
    // After the last item start becomes size + 1, which ends the loop. A trailing comma yields one
    // more empty item, which is skipped.
    while (start <= lower.size()) {
        const std::size_t comma = lower.find(',', start);
        const std::string item = lower.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? lower.size() + 1 : comma + 1;
        if (item.empty()) {
            continue;
        }
        // Only the first letter counts: "b2" is column 1.
        if (std::isalpha(static_cast<unsigned char>(item[0]))) {
            const int column = item[0] - 'a';
            if (column < width) {
                columnSet.insert(column);
            }
            continue;
        }
        // A whole decimal number, blanks around it and a sign allowed.
        std::size_t a = item.find_first_not_of(" \t");
        std::size_t b = item.find_last_not_of(" \t");
        const std::string text = a == std::string::npos ? std::string() : item.substr(a, b - a + 1);
        const char* first = text.data();
        const char* last = text.data() + text.size();
        // std::from_chars accepts no leading plus, so it is stepped over here: "+3" reads as 3.
        // "+-3" keeps its plus and therefore fails to parse.
        if (first != last && *first == '+' && (last - first < 2 || first[1] != '-')) {
            ++first;
        }
        int value = 0;
        const auto [end, ec] = std::from_chars(first, last, value);
        // Text left over after the number, as in "3x", is an error too. A bad item is logged and
        // the rest of the list is still read.
        if (text.empty() || ec != std::errc() || end != last) {
            Engine::Debug::LogError("Error parsing " + item + " as int.\n" +
                                    (ec == std::errc::result_out_of_range ? "Value was either too large or too small for an Int32."
                                                                          : "Input string was not in a correct format."));
            continue;
        }
        // Any negative number means every column, so the rest of the list no longer matters. The
        // default "-1" takes this path.
        if (value < 0) {
            for (int c = 0; c < width; ++c) {
                columnSet.insert(c);
            }
            return;
        }
        if (value < width) {
            columnSet.insert(value);
        }
    }
}

// An empty set is parsed again at each question as long as there is text, which covers a first
// parse made before the board existed.
bool Goal::AssembledPieceInfo::ContainsColumn(int column) {
    if (columnSet.empty() && !columns.empty()) {
        PopulateColumnSet();
    }
    return columnSet.count(column) > 0;
}

// The index equals the number of pieces once the last one is matched: with 3 pieces, index 3 is
// done.
bool Goal::GoalStateAssemblePieces::IsGoalCompleted(const GoalInfo& goal) const {
    if (!goal.assembledPieces || goal.assembledPieces->empty()) {
        return true;
    }
    return currentPieceIndex >= int(goal.assembledPieces->size());
}

// Advances by at most one piece per block, strictly in order; a block that matches only a later
// piece changes nothing. The active goal is compared by address, so the caller must pass the
// board's own goal object, not a copy.
bool Goal::GoalStateAssemblePieces::OnBlockDestroyed(const GoalInfo& goal, const PZGameBlock* block, DestroyType,
                                                     bool) {
    const GXGameBoard* board = GXGameBoard::Instance();
    if (!board || board->GetCurrentActiveAssemblePiecesGoal() != &goal || !block) {
        return false;
    }
    const auto& pieces = goal.assembledPieces;
    if (!pieces || currentPieceIndex < 0 || currentPieceIndex >= int(pieces->size())) {
        return false;
    }
    const AssembledPieceInfo& piece = (*pieces)[std::size_t(currentPieceIndex)];
    if (!piece.blockPrefab) {
        return false;
    }
    Engine::GameObject* templateObject = Engine::Resources::Load(*piece.blockPrefab);
    const PZGameBlock* templateBlock = templateObject ? templateObject->GetComponent<PZGameBlock>() : nullptr;
    // A match needs both the gem type and the obstacle type of the template.
    if (!templateBlock || templateBlock->gemType != block->gemType ||
        PZGameBoard::ObstacleTypeOf(templateBlock) != PZGameBoard::ObstacleTypeOf(block)) {
        return false;
    }
    ++currentPieceIndex;
    return true;
}

std::shared_ptr<Goal::GoalState> Goal::GoalInfo::CreateGoalState() const {
    if (goalType == GoalType::AssemblePieces) {
        return std::make_shared<GoalStateAssemblePieces>();
    }
    return nullptr;
}

// An existing state is reset in place, so copies of the goal that share it start over too. The
// columns are parsed again for the board's present width.
void Goal::GoalInfo::Reset() {
    if (goalState) {
        goalState->Reset();
    } else {
        goalState = CreateGoalState();
    }
    if (goalType == GoalType::AssemblePieces && assembledPieces) {
        for (AssembledPieceInfo& piece : *assembledPieces) {
            piece.PopulateColumnSet();
        }
    }
}

bool Goal::GoalInfo::OnBlockDestroyed(const PZGameBlock* block, DestroyType destroyType, bool silent) {
    return goalState && goalState->OnBlockDestroyed(*this, block, destroyType, silent);
}

bool Goal::GoalInfo::OnTileDestroyed(const PZGameGridCell* gridCell, DestroyType destroyType, bool silent) {
    return goalState && goalState->OnTileDestroyed(*this, gridCell, destroyType, silent);
}

// Gives -1 for other goal types and for a sequence without a state.
int Goal::GoalInfo::GetCurrentAssembledPieceIndex() const {
    const auto* sequence = dynamic_cast<const GoalStateAssemblePieces*>(goalState.get());
    return goalType == GoalType::AssemblePieces && sequence ? sequence->currentPieceIndex : -1;
}

// The state can only veto; a goal that passes it still needs a board and its own check below.
bool Goal::GoalInfo::IsGoalCompleted() const {
    if (goalState && !goalState->IsGoalCompleted(*this)) {
        return false;
    }
    const GXGameBoard* board = GXGameBoard::Instance();
    if (!board) {
        return false;
    }
    switch (goalType) {
    case GoalType::ClearPieces:
        if (gemType == GemType::None) {
            return false;
        }
        // A count of 0 or more is a number to destroy, so 0 is met at once. A negative count means
        // clear them all, done when none is found on the board.
        if (gemCount >= 0) {
            return board->GetDestroyedBlockCount(gemType, obstacleType) >= gemCount;
        }
        return board->FindBlock(gemType, obstacleType) == nullptr;
    case GoalType::ScorePoints: return board->GetScore(scoreType) >= score;
    case GoalType::UsePowerPieces: return board->GetDestroyedPowerPieceCount(powerPieceType) >= powerPieceCount;
    case GoalType::ClearTiles:
        if (!tileName || tileName->empty()) {
            return false;
        }
        if (tileCount >= 0) {
            return board->GetDestroyedTileCount(*tileName) >= tileCount;
        }
        return board->FindTile(*tileName) == nullptr;
    case GoalType::AssemblePieces: return true;
    }
    return false;
}

// A negative gem or tile count is returned as it is, so callers see the clear-all mark and not a
// number of pieces.
int Goal::GoalInfo::GetTargetCount() const {
    switch (goalType) {
    case GoalType::ClearPieces: return gemType != GemType::None ? gemCount : 0;
    case GoalType::ScorePoints: return scoreType == ScoreType::None ? 0 : (score < 0 ? 0 : score);
    case GoalType::UsePowerPieces:
        return powerPieceType != PowerPieceType::None && powerPieceCount > 0 && GXGameBoard::Instance() ? powerPieceCount
                                                                                                       : 0;
    case GoalType::ClearTiles: return !tileName || tileName->empty() ? 0 : tileCount;
    case GoalType::AssemblePieces: return assembledPieces ? int(assembledPieces->size()) : 0;
    }
    return 0;
}

// Nothing is clamped at zero: with a count of 10 and 12 destroyed, the result is -2. Without a
// board, counted goals report their full amount.
int Goal::GoalInfo::GetRemainingCount() const {
    const GXGameBoard* board = GXGameBoard::Instance();
    switch (goalType) {
    case GoalType::ClearPieces:
        if (gemType == GemType::None || gemCount == 0) {
            return 0;
        }
        if (gemCount > 0) {
            return board ? gemCount - board->GetDestroyedBlockCount(gemType, obstacleType) : gemCount;
        }
        // For clear-all goals, what is left is what the board holds now. The obstacle type narrows
        // the count only when the gem type is Obstacle.
        return board ? board->GetBlockCount(gemType, PZGameBlock::BlockColorMatchType::MatchAll, false, -1,
                                            gemType == GemType::Obstacle ? obstacleType
                                                                         : ObstacleType::None,
                                            true)
                     : 0;
    case GoalType::ScorePoints:
        if (scoreType == ScoreType::None || score <= 0) {
            return 0;
        }
        return score - (board ? board->GetScore(scoreType) : 0);
    case GoalType::UsePowerPieces:
        if ((powerPieceType != PowerPieceType::LineClear && powerPieceType != PowerPieceType::AreaClear &&
             powerPieceType != PowerPieceType::ColorClear) ||
            powerPieceCount < 1) {
            return 0;
        }
        return board ? powerPieceCount - board->GetDestroyedPowerPieceCount(powerPieceType) : powerPieceCount;
    case GoalType::ClearTiles:
        if (!tileName || tileName->empty() || tileCount == 0) {
            return 0;
        }
        if (tileCount > 0) {
            return board ? tileCount - board->GetDestroyedTileCount(*tileName) : tileCount;
        }
        return board ? board->GetTileCount(*tileName) : 0;
    case GoalType::AssemblePieces:
        if (!assembledPieces || !board) {
            return 0;
        }
        // With 5 pieces and the index at 2, 3 are left.
        return int(assembledPieces->size()) - GetCurrentAssembledPieceIndex();
    }
    return 0;
}

} // namespace GXProto
