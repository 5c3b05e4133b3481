// The picked cells' bookkeeping of a selection help, alike on every board: whether a cell is
// picked, one cell per picked row or column, and the cells a line or an area covers.
#pragma once

#include <algorithm>
#include <vector>

namespace GridPicks {

template <class Cell>
bool IsPicked(const std::vector<Cell*>& picked, const Cell* cell) {
    return std::find(picked.begin(), picked.end(), cell) != picked.end();
}

// The first picked cell of each distinct row (or column), in picking order.
template <class Cell>
std::vector<Cell*> OnePerLine(const std::vector<Cell*>& picked, bool rows) {
    std::vector<Cell*> lines;
    for (Cell* cell : picked) {
        if (cell && std::none_of(lines.begin(), lines.end(), [cell, rows](const Cell* seen) {
                return rows ? seen->gridRow == cell->gridRow : seen->gridColumn == cell->gridColumn;
            })) {
            lines.push_back(cell);
        }
    }
    return lines;
}

// Each cell of the tapped cell's row (or column), in board order.
template <class Board, class Cell, class Visit>
void ForEachLineCell(const Board& board, const Cell& tapped, bool row, Visit&& visit) {
    const int length = row ? board.gridWidth : board.gridHeight;
    for (int k = 0; k < length; ++k) {
        visit(row ? board.GetGridCell(k, tapped.gridRow) : board.GetGridCell(tapped.gridColumn, k));
    }
}

// Each cell of the xSize × ySize area whose top-left corner is (col, row), row by row.
template <class Board, class Visit>
void ForEachAreaCell(const Board& board, int col, int row, int xSize, int ySize, Visit&& visit) {
    for (int y = 0; y < ySize; ++y) {
        for (int x = 0; x < xSize; ++x) {
            visit(board.GetGridCell(col + x, row + y));
        }
    }
}

} // namespace GridPicks
