// The board's cells as plain data, as the match rules read them: each cell, its block, the block's
// gem type and the cell's two match questions, the shown rows, the match size and the locked
// colours. The group scan and the tap mode's move search run on it (no cell or block is asked
// again while they run) and answer as the same rules over the cell objects would, in the same order.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "collapse/board/tables/GemType.h"

namespace GXProto {

class PZGameBlock;
class PZGameBoard;
class PZGameGridCell;

struct PlainBoard {
    struct Cell {
        PZGameGridCell* cell = nullptr;
        const PZGameBlock* block = nullptr;
        GemType gemType = GemType::None;
        int column = 0, row = 0;
        bool canTrigger = false;
        bool canBeMatched = false;
        bool operator==(const Cell&) const = default;
    };
    using ColorLocks = std::map<GemType, bool>;

    int width = 0, height = 0, topRow = 0, hiddenRows = 0, matchCount = 0;
    ColorLocks locks;
    std::vector<Cell> cells;
    bool operator==(const PlainBoard&) const = default;

    // Every cell of the grid is read: a run started in a shown row may reach into a hidden one.
    static PlainBoard Capture(const PZGameBoard& board, int matchCount, const ColorLocks& locks);

    // The cell index of (column, row); -1 off the grid or where the grid has no cell.
    int At(int column, int row) const {
        if (column < 0 || row < 0 || column >= width || row >= height) {
            return -1;
        }
        const int i = column + row * width;
        return i < int(cells.size()) && cells[std::size_t(i)].cell ? i : -1;
    }
    bool Locked(GemType type) const {
        if (locks.empty()) {
            return false;
        }
        const auto it = locks.find(type);
        return it != locks.end() && it->second;
    }

    // Every group over the shown rows (rows from the top, cells from the left; a cell already in a
    // group starts none), each as cell indices in the order they joined.
    std::vector<std::vector<int>> Groups() const;

    // The tap mode's moves over groups (cell indices): from each cell of each row (top first, left
    // first) through its right, left, lower and upper neighbour, the groups holding the
    // neighbour's block (the first only unless all are asked for); a move whose block is of a
    // locked colour is none. Without all asked for, the search ends at the first move.
    struct TapMove {
        int column = 0, row = 0, neighbourColumn = 0, neighbourRow = 0;
        int firstGroup = 0, groupCount = 0; // into TapMoves::groups
    };
    struct TapMoves {
        std::vector<TapMove> moves;
        std::vector<int> groups;
    };
    // Each block with the index of a group holding it (a block may stand in more than one cell),
    // sorted; for a search of every move, also each cell's run of the entries that name its block,
    // so that a move's groups are read without a search (a search for the first move looks them up).
    struct GroupIndex {
        std::vector<std::pair<const PZGameBlock*, int>> entries;
        std::vector<std::pair<int, int>> ofCell; // [first, end) into entries, per cell; may be empty
    };
    GroupIndex IndexGroups(const std::vector<std::vector<int>>& groups, bool perCell) const;
    // Rows [firstRow, endRow) only; moves are appended.
    void FindTapMoves(const GroupIndex& index, bool findAll, int firstRow, int endRow, TapMoves& out) const;

private:
    void Run(int start, int direction, std::vector<int>& run) const;
    GemType GroupGemType(std::vector<int>::const_iterator begin, std::vector<int>::const_iterator end) const;
    void Connect(int index, std::vector<int>& group, std::vector<char>& inGroup, int direction,
                 std::vector<char>& processed, std::vector<int>& arena) const;
};

} // namespace GXProto
