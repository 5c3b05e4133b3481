// The basketball shuffle and swap scripts: an area, the whole board, or whole columns or rows,
// picked by the side (Choose) or drawn (Random).
#include <algorithm>
#include <string>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "core/OrvRandom.h"
#include "engine/util/Journey.h"

using GXProto::PZGame;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;

namespace {

// Lets the blocks fall and the board come to rest after a change. Without a running game there is
// nothing to drive, and the call does nothing.
void WaitAndDrop() {
    if (PZGame::HasInstance()) {
        PZGame::Instance()->WaitAndDropBlocks();
    }
}

enum class LineOp { Shuffle, Swap };

// Hands the board its lines: shuffles inside each, or swaps them among each other.
void ActOnLines(const std::string& name, const std::vector<int>& lines, bool columns, LineOp op) {
    PZGameBoard* board = PZGameBoard::Instance();
    // With no lines or no board it leaves before the log entry and the drop, so a use that found
    // nothing has no effect on the board.
    if (lines.empty() || !board) {
        return;
    }
    Engine::Journey::Log("power shuffle " + name + " lines=" + std::to_string(lines.size()));
    if (op == LineOp::Swap) {
        if (columns) {
            board->SwapColumns(lines, nullptr);
        } else {
            board->SwapRows(lines, nullptr);
        }
    } else if (columns) {
        board->ShuffleColumns(lines, nullptr, true, true, false, false);
    } else {
        board->ShuffleRows(lines, nullptr, true, true, false, false);
    }
    // Comes after the board call in all four cases, so the drop works on the new arrangement.
    WaitAndDrop();
}

// The cells of a random area that can be shuffled, in reading order; an area larger than the
// board starts at or before its first line.
Cells RandomAreaCells(int width, int height) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return {};
    }
    // The added 1 counts both end positions: a width of 3 on 7 columns gives 5 places, so left
    // lies between 0 and 4 and the area ends at column 6 at the latest.
    const int left = OrvCore::OrvRandom::GetRandomIndex(board->gridWidth - width + 1);
    const int top = OrvCore::OrvRandom::GetRandomIndex(board->gridHeight - height + 1);
    Cells cells;
    for (int row = top; row < top + height; ++row) {
        for (int col = left; col < left + width; ++col) {
            // The null check covers places where the board gives no cell. CanBeShuffled then
            // leaves out the cells whose content must stay where it is.
            if (PZGameGridCell* cell = board->GetGridCell(col, row); cell && cell->CanBeShuffled()) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// Draws up to count lines without repeats into lines and answers the cells of each that hold a
// block, line by line.
Cells DrawLines(int count, bool columns, std::vector<int>& lines) {
    // The list belongs to the calling script and outlives one use, so it is emptied first. This
    // happens before the board check, so a use without a board does not act on the lines of an
    // earlier one.
    lines.clear();
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return {};
    }
    std::vector<int> candidates(std::size_t(columns ? board->gridWidth : board->gridHeight));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        candidates[i] = int(i);
    }
    const int length = columns ? board->gridHeight : board->gridWidth;
    Cells cells;
    // Drawn lines leave the candidates, so none repeats. A count of 10 on 8 rows ends after 8
    // draws with each row taken once, and a count of 0 or less draws nothing.
    for (int n = 0; n < count && !candidates.empty(); ++n) {
        const int idx = OrvCore::OrvRandom::GetRandomIndex(int(candidates.size()));
        const int line = candidates[std::size_t(idx)];
        candidates.erase(candidates.begin() + idx);
        // Recorded before its cells are looked at, so a line without a single block is still
        // handed to the action and still uses up one of the count.
        lines.push_back(line);
        for (int i = 0; i < length; ++i) {
            PZGameGridCell* cell = columns ? board->GetGridCell(line, i) : board->GetGridCell(i, line);
            if (cell && cell->block) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

class ShuffleAreaChoose : public ShuffleGems {
protected:
    Targets _GetTargets(ParameterValues&) override { return {}; }
    // Opens a pick of one area, vals[0] wide and vals[1] high. After the confirm, the cells come
    // back through ShuffleGems::TriggerAction, which passes them to ShuffleTargets.
    void TriggerWithTargets(const Targets&, ParameterValues& use) override {
        Pick pick;
        pick.count = 1;
        pick.area = true;
        pick.width = use.vals[0];
        pick.height = use.vals[1];
        StartChoice(use, pick);
    }
};

class ShuffleAreaRandom : public ShuffleGems {
protected:
    Targets _GetTargets(ParameterValues& use) override {
        return GXBoardScripts::AsTargets(RandomAreaCells(use.vals[0], use.vals[1]));
    }
    // ShuffleTargets is virtual, so a subclass can replace the shuffle and keep this trigger, as
    // ShuffleBoard does.
    void TriggerWithTargets(const Targets& targets, ParameterValues&) override { ShuffleTargets(targets); }
};

class ShuffleBoard : public ShuffleAreaRandom {
protected:
    // Reached through the inherited trigger. The target list plays no part, because the whole
    // board is shuffled whatever cells were drawn.
    void ShuffleTargets(const Targets&) override {
        if (PZGameBoard* board = PZGameBoard::Instance()) {
            board->Shuffle(nullptr, -1, -1, -1, -1, true, true, false, false, int(PZGame::ShuffleType::Board), 1);
        }
        WaitAndDrop();
    }
};

// Lines picked on the board: each picked cell names its line once.
class LineChoose : public ShuffleGems {
protected:
    // The two flags are the whole difference between the four members below: which way the lines
    // run, and whether they are shuffled inside or swapped among each other.
    LineChoose(bool columns, LineOp op) : columns_(columns), op_(op) {}
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& use) override {
        Pick pick;
        pick.count = use.vals[0];
        // Exactly one of columns and rows is set, both taken from the same flag, so the pick
        // always matches the way ShuffleTargets reads the cells.
        pick.columns = columns_;
        pick.rows = !columns_;
        StartChoice(use, pick);
    }
    void ShuffleTargets(const Targets& targets) override {
        std::vector<int> lines;
        for (const PZGameGridCell* cell : GXBoardScripts::CellsOf(targets)) {
            const int line = columns_ ? cell->gridColumn : cell->gridRow;
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
                lines.push_back(line);
            }
        }
        ActOnLines(scriptName, lines, columns_, op_);
    }

private:
    bool columns_;
    LineOp op_;
};

class ShuffleColumnChoose : public LineChoose {
public:
    ShuffleColumnChoose() : LineChoose(true, LineOp::Shuffle) {}
};
class ShuffleRowChoose : public LineChoose {
public:
    ShuffleRowChoose() : LineChoose(false, LineOp::Shuffle) {}
};
class SwapColumnChoose : public LineChoose {
public:
    SwapColumnChoose() : LineChoose(true, LineOp::Swap) {}
};
class SwapRowChoose : public LineChoose {
public:
    SwapRowChoose() : LineChoose(false, LineOp::Swap) {}
};

// Lines drawn at random; the action reads the lines the draw kept.
template <class Base> class LineRandom : public Base {
protected:
    using Targets = GXPowerScript::Targets;
    using ParameterValues = AbilityTriggerScript::ParameterValues;
    LineRandom(bool columns, LineOp op) : columns_(columns), op_(op) {}
    // Besides answering the cells, this fills lines_, which the trigger depends on. It must
    // therefore run before TriggerWithTargets in each use.
    Targets _GetTargets(ParameterValues& use) override {
        return GXBoardScripts::AsTargets(DrawLines(use.vals[0], columns_, lines_));
    }
    void TriggerWithTargets(const Targets&, ParameterValues&) override {
        // The targets are ignored, since a line without blocks would be missing from them. The
        // name needs this-> because the base is a template parameter and its members are not found
        // without it.
        ActOnLines(this->scriptName, lines_, columns_, op_);
    }

private:
    bool columns_;
    LineOp op_;
    // Carries the drawn lines from _GetTargets to TriggerWithTargets; DrawLines empties it at the
    // start of each draw.
    std::vector<int> lines_;
};

// Although the base is a damage script, nothing is destroyed on this path: LineRandom overrides
// the trigger and goes straight to ActOnLines, without calling DamageTargets.
class ShuffleColumnRandom : public LineRandom<DamageGemsGXPowerScript> {
public:
    ShuffleColumnRandom() : LineRandom(true, LineOp::Shuffle) {}
};
class ShuffleRowRandom : public LineRandom<DamageGemsGXPowerScript> {
public:
    ShuffleRowRandom() : LineRandom(false, LineOp::Shuffle) {}
};
class SwapColumnRandom : public LineRandom<ShuffleGems> {
public:
    SwapColumnRandom() : LineRandom(true, LineOp::Swap) {}
};
class SwapRowRandom : public LineRandom<ShuffleGems> {
public:
    SwapRowRandom() : LineRandom(false, LineOp::Swap) {}
};

} // namespace

namespace GXBoardScripts {
void RegisterShuffleScripts(std::vector<std::string>* names) {
    Add<ShuffleAreaChoose>(names, "ShuffleAreaChoose");
    Add<ShuffleAreaRandom>(names, "ShuffleAreaRandom");
    Add<ShuffleBoard>(names, "ShuffleBoard");
    Add<ShuffleColumnChoose>(names, "ShuffleColumnChoose");
    Add<ShuffleRowChoose>(names, "ShuffleRowChoose");
    Add<ShuffleColumnRandom>(names, "ShuffleColumnRandom");
    Add<ShuffleRowRandom>(names, "ShuffleRowRandom");
    Add<SwapColumnChoose>(names, "SwapColumnChoose");
    Add<SwapRowChoose>(names, "SwapRowChoose");
    Add<SwapColumnRandom>(names, "SwapColumnRandom");
    Add<SwapRowRandom>(names, "SwapRowRandom");
    // The gather scripts are registered from here, so RegisterAll reaches them without calling
    // them itself. Dropping this line would leave them out.
    RegisterGatherScripts(names);
}
} // namespace GXBoardScripts
