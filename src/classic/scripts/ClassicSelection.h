// A choose script's cell selection on the classic board: what is picked (gems, rows, columns or
// one area) and how many, the values its confirm needs, captured when the selection opens so that
// no other script's values reach it, and the confirm itself. A person picks through the board's
// selection mode and confirms with the selection help's button; the computer picks through its
// cell choice and confirms with a final empty pick. One selection at a time.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"

class AbilityState;
class PZGameGridCell;

// How the ability script's selection members are carried here:
// - SelectGridCell / OnSelectGridCellConfirmed are Open / Confirm;
// - each choose script's <Member>_SelectGridCellCallback (which cell a pick takes) is its
//   Request.accept;
// - its <Member>_ConfirmedCallback and <Member>_ConfirmedCoroutine (the effect of the picks) are
//   its Request.confirm, which starts the board's DestroyPickedGemsCoroutine, PickedGemsCoroutine
//   or ShuffleAreaCoroutine on AbilityTriggerScript::CoroutineRunner();
// - ShuffleRows/ShuffleColumns/SwapRows/SwapColumnsCoroutine are the board's
//   ShuffleLinesCoroutine and SwapLinesCoroutine, told rows or columns;
// - the four gem-destroying and colour-choosing _UpdateCallbacks are ReshuffleAnEmptyBoard, set
//   as Request.update.
namespace ClassicSelection {

enum class Kind { Cells, Rows, Columns, Area };

struct Request {
    AbilityState* ability = nullptr;
    Kind kind = Kind::Cells;
    int count = 1;
    int areaXSize = 1;
    int areaYSize = 1;
    // The colour the computer's picks are limited to (none: any).
    GemType matchGemType = GemType::None;
    std::string title;
    std::string instructions;
    // Whether a gem cell may be picked; none takes every gem.
    std::function<bool(const PZGameGridCell*)> accept;
    // Applies the effect to the picked cells (in pick order, rows and columns as all their cells).
    std::function<void(AbilityState*, const std::vector<PZGameGridCell*>&)> confirm;
    // Runs once a frame while a person picks; none for most selections.
    std::function<void()> update;
};

// Shows the help for a person's side or prepares it for the computer, puts the board in Play (as
// a turn does, a board coming into Play without a possible move is shuffled first) and starts the
// picking.
void Open(Request request);
// A pick of the side whose selection is open: toggles the cell, its line or the area; a null
// cell confirms (the computer's end of picking).
void GridCellSelected(PZGameGridCell* gc);
// The selection's confirm: back to swapping, the effect, the help closed.
void Confirm();
bool IsOpen();
// The update of the gem-destroying selections: a board left without gems once nothing is being
// destroyed any more is reshuffled, so the person has something to pick.
void ReshuffleAnEmptyBoard();
// Forgets an open selection without confirming it.
void Reset();
const Request* Current();
// The line numbers of the picked rows (columns) in pick order.
std::vector<int> PickedRows(const std::vector<PZGameGridCell*>& cells);
std::vector<int> PickedColumns(const std::vector<PZGameGridCell*>& cells);

} // namespace ClassicSelection
