// The basketball damage scripts: seven Choose members (the side picks) and seven Random members
// (cells, lines or an area drawn without repeats), all destroying with DamageTargets.
#include <algorithm>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "core/OrvRandom.h"
#include "core/ScenicExtensions.h"

using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;

namespace {

// Answers false for a null or empty cell, so callers may pass the result of GetGridCell straight
// in. For a filled cell, the cell itself decides whether ability damage may destroy a block of
// that type.
bool Qualifies(const PZGameGridCell* cell) {
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    return block && cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::Ability, block->gemType);
}

bool IsPowerPiece(const PZGameBlock* block) { return block && GXProto::GemTypeExtension::IsPowerGem(block->gemType); }

// dynamic_cast gives null both for a null block and for a block of another class, so the reads
// after it only happen on a real obstacle block. One whose obstacle type is None does not count.
bool IsCharacterGem(const PZGameBlock* block) {
    const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block);
    return obstacle && block->gemType == GXProto::GemType::Obstacle && obstacle->GetObstacleType() != GXProto::ObstacleType::None;
}

// Null entries are dropped before the test runs, so a test may use its cell without a check but
// must still expect a cell without a block. With no board the answer is an empty list.
Cells BoardCells(const std::function<bool(const PZGameGridCell*)>& test) {
    Cells cells;
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        // The candidates in the board's cell order.
        for (const auto& ref :
             ScenicExtensions::FindAll(board->gridCells, [&](const Engine::Ref<PZGameGridCell>& cell) {
                 return cell && test(cell.Get());
             })) {
            cells.push_back(ref.Get());
        }
    }
    return cells;
}

// ---- Choose ------------------------------------------------------------------------------------

class DamageChoose : public DamageGemsGXPowerScript {
protected:
    // No cells are known until the side has confirmed, so this list stays empty; the picked cells
    // reach DamageTargets later, through ConfirmedCallback and TriggerAction.
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& use) override { StartChoice(use, MakePick(use)); }
    // Subclasses shape the choice here and leave the opening to TriggerWithTargets. The base reads
    // vals[0] as the count, and the row and column members keep that: a value of 2 gives a pick
    // with count 2 and rows or columns switched on.
    virtual Pick MakePick(const ParameterValues& use) const {
        Pick pick;
        pick.count = use.vals[0];
        return pick;
    }
};

class DamageGemsChoose : public DamageChoose {};

class DamageRowChoose : public DamageChoose {
protected:
    Pick MakePick(const ParameterValues& use) const override {
        Pick pick = DamageChoose::MakePick(use);
        pick.rows = true;
        return pick;
    }
};

class DamageColumnChoose : public DamageChoose {
protected:
    Pick MakePick(const ParameterValues& use) const override {
        Pick pick = DamageChoose::MakePick(use);
        pick.columns = true;
        return pick;
    }
};

class DamageAreaChoose : public DamageChoose {
protected:
    // Does not build on the base pick, because vals[0] is the width here and not a count. Values
    // of 3 and 2 give one area, 3 wide and 2 high.
    Pick MakePick(const ParameterValues& use) const override {
        Pick pick;
        pick.count = 1;
        pick.area = true;
        pick.width = use.vals[0];
        pick.height = use.vals[1];
        return pick;
    }
};

class DamageGemsByColorChoose : public DamageChoose {
protected:
    Pick MakePick(const ParameterValues& use) const override {
        Pick pick = DamageChoose::MakePick(use);
        // The colour is read from minVals[1], while the count comes from vals[0]. GemType::None is
        // also the default of a Pick, so that value makes this the same pick as DamageGemsChoose.
        pick.exclusiveColor = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        return pick;
    }
};

class DamagePowerGemsChoose : public DamageChoose {
protected:
    Pick MakePick(const ParameterValues& use) const override {
        Pick pick = DamageChoose::MakePick(use);
        // Called after this method has returned, so the test must not hold references to locals.
        // It looks at the kind of block only; the random counterpart asks Qualifies as well.
        pick.isCandidate = [](PZGameBlock* block) { return IsPowerPiece(block); };
        return pick;
    }
};

class DamageCharacterGemsChoose : public DamageChoose {
protected:
    Pick MakePick(const ParameterValues& use) const override {
        Pick pick = DamageChoose::MakePick(use);
        pick.isCandidate = [](PZGameBlock* block) { return IsCharacterGem(block); };
        return pick;
    }
};

// ---- Random ------------------------------------------------------------------------------------

class DamageRandom : public DamageGemsGXPowerScript {
protected:
    // The cells are already drawn when this runs, so they are destroyed directly, without the
    // selection and the TriggerAction step that the Choose members go through.
    void TriggerWithTargets(const Targets& targets, ParameterValues&) override { DamageTargets(targets); }
};

// Subclasses narrow the board through a test, and Draw then picks from the cells that passed, with
// vals[0] as the count. The test comes before the draw, so a rejected cell never uses up part of
// the count.
class DamageCellsRandom : public DamageRandom {
protected:
    virtual bool Test(const PZGameGridCell* cell, const ParameterValues& use) const = 0;
    Targets _GetTargets(ParameterValues& use) override {
        return Draw(use, [&](const PZGameGridCell* cell) { return Test(cell, use); });
    }
    static Targets Draw(const ParameterValues& use, const std::function<bool(const PZGameGridCell*)>& test) {
        Cells candidates = BoardCells(test);
        return GXBoardScripts::AsTargets(GetTargetFromCandidates(use.vals[0], candidates));
    }
};

class DamageGemsRandom : public DamageCellsRandom {
protected:
    bool Test(const PZGameGridCell* cell, const ParameterValues&) const override { return Qualifies(cell); }
};

class DamagePowerGemsRandom : public DamageCellsRandom {
protected:
    bool Test(const PZGameGridCell* cell, const ParameterValues&) const override {
        // The cell cannot be null here because BoardCells has filtered it. Its block can be, and
        // IsPowerPiece answers false for that.
        return IsPowerPiece(cell->block.Get()) && Qualifies(cell);
    }
};

class DamageCharacterGemsRandom : public DamageCellsRandom {
protected:
    bool Test(const PZGameGridCell* cell, const ParameterValues&) const override {
        return IsCharacterGem(cell->block.Get()) && Qualifies(cell);
    }
};

class DamageGemsByColor : public DamageCellsRandom {
protected:
    bool Test(const PZGameGridCell* cell, const ParameterValues&) const override { return Qualifies(cell); }
    // The filter is read once per use, before the candidates.
    Targets _GetTargets(ParameterValues& use) override {
        const GXProto::GemType filter = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        // With a filter of None every destroyable block is a candidate; otherwise the block must
        // also match the filter under MatchAny. The null check comes first because the match reads
        // the block's gem type.
        return Draw(use, [filter](const PZGameGridCell* cell) {
            const PZGameBlock* block = cell->block.Get();
            return block &&
                   (filter == GXProto::GemType::None ||
                    PZGameBlock::DoGemTypesMatch(block->gemType, filter,
                                                 PZGameBlock::BlockColorMatchType::MatchAny)) &&
                   Qualifies(cell);
        });
    }
};

// Whole lines drawn from every line of the board; a drawn line without a qualifying cell still
// uses up one of the count.
class DamageLineRandom : public DamageRandom {
protected:
    // True works on columns, false on rows. The flag is set by the two small subclasses below and
    // does not change afterwards.
    explicit DamageLineRandom(bool columns) : columns_(columns) {}
    Targets _GetTargets(ParameterValues& use) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            return {};
        }
        // Holds the lines not drawn yet. Erasing a drawn entry keeps it from coming up again: with
        // 7 columns, index 3 takes column 3 and leaves 0, 1, 2, 4, 5, 6, so index 3 on the next
        // draw means column 4.
        std::vector<int> lines(std::size_t(columns_ ? board->gridWidth : board->gridHeight));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i] = int(i);
        }
        // A line runs along the other dimension: a column has gridHeight cells, a row has
        // gridWidth.
        const int length = columns_ ? board->gridHeight : board->gridWidth;
        Cells targets;
        // Ends when the count is met or the lines run out, so a count of 9 on 7 columns takes all
        // 7 and a count of 0 or less takes none. The empty check also keeps an index from being
        // drawn for an empty list.
        for (int n = 0; n < use.vals[0] && !lines.empty(); ++n) {
            const int idx = OrvCore::OrvRandom::GetRandomIndex(int(lines.size()));
            const int line = lines[std::size_t(idx)];
            lines.erase(lines.begin() + idx);
            for (int i = 0; i < length; ++i) {
                // GetGridCell takes the column first and the row second, so the drawn line changes
                // its place between the two calls.
                PZGameGridCell* cell = columns_ ? board->GetGridCell(line, i) : board->GetGridCell(i, line);
                if (Qualifies(cell)) {
                    targets.push_back(cell);
                }
            }
        }
        return GXBoardScripts::AsTargets(targets);
    }

private:
    bool columns_;
};

class DamageRowRandom : public DamageLineRandom {
public:
    DamageRowRandom() : DamageLineRandom(false) {}
};

class DamageColumnRandom : public DamageLineRandom {
public:
    DamageColumnRandom() : DamageLineRandom(true) {}
};

// One rectangle; one larger than the board starts at or before its first line and only its part
// on the board is hit.
class DamageAreaRandom : public DamageRandom {
protected:
    Targets _GetTargets(ParameterValues& use) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            return {};
        }
        const int width = use.vals[0];
        const int height = use.vals[1];
        // The places an origin may take, in 64 bits: a width near the lowest int from data would
        // overflow; a count beyond int's range still leaves no cell on the board.
        const auto places = [](int grid, int size) {
            // The added 1 counts both end positions: a size of 3 on a grid of 7 gives 5 places,
            // origins 0 to 4, and a size of 7 leaves only origin 0.
            return int(std::min<long long>((long long)grid - size + 1, std::numeric_limits<int>::max()));
        };
        // Left is drawn before top. Swapping the two calls would give another area for the same
        // sequence of random numbers.
        const int left = OrvCore::OrvRandom::GetRandomIndex(places(board->gridWidth, width));
        const int top = OrvCore::OrvRandom::GetRandomIndex(places(board->gridHeight, height));
        // Walk only the part on the board: trigger values far beyond it would otherwise spin
        // through every off-board place on one frame.
        const int rowEnd = int(std::min<long long>((long long)top + height, board->gridHeight));
        // The end is exclusive. On 7 columns, a left of 4 and a width of 3 end at 7, so columns 4,
        // 5 and 6 are walked.
        const int colEnd = int(std::min<long long>((long long)left + width, board->gridWidth));
        Cells targets;
        // Starting at 0 or later matters for an area larger than the board: a top of -1 with a
        // height of 10 on 8 rows walks rows 0 to 7.
        for (int row = std::max(top, 0); row < rowEnd; ++row) {
            for (int col = std::max(left, 0); col < colEnd; ++col) {
                if (PZGameGridCell* cell = board->GetGridCell(col, row); Qualifies(cell)) {
                    targets.push_back(cell);
                }
            }
        }
        return GXBoardScripts::AsTargets(targets);
    }
};

} // namespace

namespace GXBoardScripts {
// Each string becomes both the registry key and the script's scriptName, so changing one changes
// the name the script is made under. The shared base classes are not registered, as they only
// serve the classes listed here.
void RegisterDamageScripts(std::vector<std::string>* names) {
    GXBoardScripts::Add<DamageGemsChoose>(names, "DamageGemsChoose");
    GXBoardScripts::Add<DamageRowChoose>(names, "DamageRowChoose");
    GXBoardScripts::Add<DamageColumnChoose>(names, "DamageColumnChoose");
    GXBoardScripts::Add<DamageAreaChoose>(names, "DamageAreaChoose");
    GXBoardScripts::Add<DamageGemsByColorChoose>(names, "DamageGemsByColorChoose");
    GXBoardScripts::Add<DamagePowerGemsChoose>(names, "DamagePowerGemsChoose");
    GXBoardScripts::Add<DamageCharacterGemsChoose>(names, "DamageCharacterGemsChoose");
    GXBoardScripts::Add<DamageGemsRandom>(names, "DamageGemsRandom");
    GXBoardScripts::Add<DamagePowerGemsRandom>(names, "DamagePowerGemsRandom");
    GXBoardScripts::Add<DamageCharacterGemsRandom>(names, "DamageCharacterGemsRandom");
    GXBoardScripts::Add<DamageGemsByColor>(names, "DamageGemsByColor");
    GXBoardScripts::Add<DamageRowRandom>(names, "DamageRowRandom");
    GXBoardScripts::Add<DamageColumnRandom>(names, "DamageColumnRandom");
    GXBoardScripts::Add<DamageAreaRandom>(names, "DamageAreaRandom");
}
} // namespace GXBoardScripts
