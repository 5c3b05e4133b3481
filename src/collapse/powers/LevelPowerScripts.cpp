/*
 * Implements the level's board powers as script classes and registers them by name, so that a
 * power can be created from its string key. Control runs in two steps: _GetTargets picks cells
 * (or, for AddMoves, a label), and TriggerWithTargets acts on them or starts an effect. The
 * damaging scripts mostly differ in how they pick, because DamageScript hands their targets to one
 * shared damage routine. Parameters arrive in a ParameterValues, with counts in vals and raw
 * settings in minVals. Scripts that finish later take its done callback out first and must see
 * that it runs on every path.
 */
#include "collapse/powers/LevelPowerScripts.h"

#include <algorithm>
#include <cstdlib>
#include <any>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/GXPowerupScript.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Text.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "core/OrvRandom.h"
#include "core/data/GemType.h"
#include "engine/objects/Component.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;

// Accepts a null cell and a cell without a block, answering false for both, so callers can pass
// the result of GetGridCell straight in. The cell itself decides, asked with the block's own gem
// type and the kind of destruction.
bool Qualifies(const PZGameGridCell* cell, PZGameBlock::DestroyType type = PZGameBlock::DestroyType::Ability) {
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    return block && cell->AllowDestroyBlock(block, type, block->gemType);
}

// The colour scripts take what a colour match could destroy.
bool QualifiesForColour(const PZGameGridCell* cell) { return Qualifies(cell, PZGameBlock::DestroyType::ColorMatch); }

// Cells come back in the order of gridCells, and without a board the list is empty. The test never
// sees a null cell, but the cell's block may still be null, so each test that reads the block
// checks it first. The test runs once per cell in board order, which lets TriggerPowerGems keep
// state in it.
template <class Test> Cells BoardCells(Test&& test) {
    Cells cells;
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        for (const auto& ref : board->gridCells) {
            PZGameGridCell* cell = ref.Get();
            if (cell && test(cell)) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// Order and repeats are kept as they are. DamageLines relies on the order to walk a line from its
// first cell, and DamageArea on the repeats to hit an overlapped cell more than once.
GXPowerScript::Targets AsTargets(const Cells& cells) {
    GXPowerScript::Targets targets;
    for (PZGameGridCell* cell : cells) {
        targets.emplace_back(cell);
    }
    return targets;
}

// Draws cells from candidates until result holds count or none is left.
void DrawInto(Cells& result, Cells& candidates, int count) {
    // count is the size result should reach, not the number of cells to add: with 3 cells in
    // result and a count of 5, two are drawn. A drawn cell leaves candidates, so it cannot come up
    // twice, and the caller's list is used up on the way. A zero or negative count draws nothing.
    while (int(result.size()) < count && !candidates.empty()) {
        const int idx = OrvCore::OrvRandom::GetRandomIndex(int(candidates.size()));
        result.push_back(candidates[std::size_t(idx)]);
        candidates.erase(candidates.begin() + idx);
    }
}

// A script that hits its targets with the shared damage sequence and is done when it ends.
class DamageScript : public GXPowerScript {
protected:
    // The three hooks below are all that a subclass changes about the hit itself. The defaults
    // mean no additional damage text and no line clear.
    virtual std::optional<std::string> AdditionalDamage(const ParameterValues&) const { return std::nullopt; }
    virtual bool LineClear() const { return false; }
    virtual bool ForColumn() const { return false; }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        // Taken before anything else so that both ways out own it: either it is called here, or it
        // is moved into the damage routine, which then has to run it.
        std::function<void()> done = values.TakeCallback();
        Engine::Behaviour* runner = CoroutineRunner();
        // Without a runner no routine can start and nothing is damaged, but the callback still
        // runs, so whoever waits for the power is not left hanging.
        if (!runner) {
            if (done) {
                done();
            }
            return;
        }
        runner->StartRoutine(DamageTargetsCoroutine(targets, std::move(done), AdditionalDamage(values), LineClear(),
                                                    ForColumn(), false, 1));
    }
};

// Takes up to vals[0] gems of the one colour named in minVals[1]. The parameter uses the global
// GemType, while blocks carry the GXProto one that plain GemType means in this namespace, so the
// value is converted before it is compared.
class DamageColorGems : public DamageScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        const ::GemType classic = ParamObjectToEnum<::GemType>(values.minVals[1]);
        const GemType target = GXProto::GemTypeExtension::ToGXGemType(classic);
        Cells candidates = BoardCells([&](const PZGameGridCell* cell) {
            return cell->block && cell->block->gemType == target && QualifiesForColour(cell);
        });
        return AsTargets(GetTargetFromCandidates(values.vals[0], candidates));
    }
};

// Fills the count in tiers: blocks that are objectives, then obstacles, then colour gems, and last
// the further cells of blocks already taken. For a count of 5 with 2 objective blocks, 1 obstacle
// and 6 colour gems, the first three are all taken and 2 of the gems are drawn. The result is
// shorter than the count when the board runs out.
class DamageObjectives : public DamageScript {
protected:
    std::optional<std::string> AdditionalDamage(const ParameterValues& values) const override {
        // The pointer form of any_cast gives null for another type or an empty value instead of
        // throwing, so a setting that is not text means no additional damage.
        if (const auto* text = std::any_cast<std::string>(&values.minVals[1])) {
            return *text;
        }
        return std::nullopt;
    }
    Targets _GetTargets(ParameterValues& values) override {
        const int count = values.vals[0];
        // Remembers the blocks met so far across all three passes and is never cleared between
        // them. A block lying over several cells therefore counts once, at its first cell, and its
        // other cells wait in extra.
        std::vector<const PZGameBlock*> chosen;
        Cells candidates;
        Cells extra;
        Cells result;
        const auto take = [&](PZGameGridCell* cell) {
            const PZGameBlock* block = cell->block.Get();
            if (std::find(chosen.begin(), chosen.end(), block) != chosen.end()) {
                extra.push_back(cell);
            } else {
                chosen.push_back(block);
                candidates.push_back(cell);
            }
        };
        // Keeps a later pass from taking a cell that an earlier tier already put into result, as
        // with an obstacle that is also an objective.
        const auto inResult = [&](const PZGameGridCell* cell) {
            return std::find(result.begin(), result.end(), cell) != result.end();
        };
        for (PZGameGridCell* cell : BoardCells([](const PZGameGridCell* c) {
                 return c->block && c->block->IsAnObjective(true) && Qualifies(c);
             })) {
            take(cell);
        }
        // When the objectives alone cover the count, the draw is made among them only, and the
        // later tiers are not looked at. This is also where a count of zero or less ends, with no
        // targets.
        if (int(candidates.size()) >= count) {
            Cells drawn;
            DrawInto(drawn, candidates, count);
            return AsTargets(drawn);
        }
        // Every objective is certain to be hit from here on. Only the places still open are filled
        // from the next tier, so randomness decides within the tier that overfills the count and
        // not in those before it.
        result = candidates;
        candidates.clear();
        for (PZGameGridCell* cell : BoardCells([&](const PZGameGridCell* c) {
                 return !inResult(c) && dynamic_cast<const GXProto::PZGameBlockObstacle*>(c->block.Get()) && Qualifies(c);
             })) {
            take(cell);
        }
        if (int(candidates.size() + result.size()) >= count) {
            DrawInto(result, candidates, count);
            return AsTargets(result);
        }
        result.insert(result.end(), candidates.begin(), candidates.end());
        candidates.clear();
        for (PZGameGridCell* cell : BoardCells([&](const PZGameGridCell* c) {
                 return !inResult(c) && c->block && GXProto::GemTypeExtension::IsColoredGem(c->block->gemType) &&
                        Qualifies(c);
             })) {
            take(cell);
        }
        DrawInto(result, candidates, count);
        // Must stay last: a second cell of the same block is used only once there are no more
        // separate blocks to spread the hits over.
        DrawInto(result, extra, count);
        return AsTargets(result);
    }
};

// The board-effect powers name every value they use: an empty one is a faulty row, so the use
// ends with an error before any effect is added rather than running on a made-up default.
std::string RequiredText(const std::any& param, const char* what) {
    // Trimming comes before the test, so a value made only of spaces counts as empty too. The name
    // passed in what goes into the error text, which tells which setting of the power is at fault.
    std::string text(Engine::Trim(GXPowerScript::ParamText(param)));
    if (text.empty()) {
        throw std::invalid_argument(std::string("the power's ") + what + " is empty");
    }
    return text;
}
GemType RequiredGemType(const std::any& param) {
    return GXPowerScript::ParamToEnum<GemType>(RequiredText(param, "gem type"));
}
// The empty check throws first, so the 0 handed on as fallback cannot quietly stand in for a
// missing value. RequiredWhole works the same way.
float RequiredDecimal(const std::any& param, const char* what) {
    return GXPowerScript::ParamToFloat(std::any(RequiredText(param, what)), 0.0f);
}
int RequiredWhole(const std::any& param, const char* what) {
    return GXPowerScript::ParamToInt(std::any(RequiredText(param, what)), 0);
}

// Scripts that act at once and leave the board as it is.
class MultiplyScore : public GXPowerScript {
protected:
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        // Both settings are read before the manager is touched, so an error in the second one
        // cannot leave an effect behind with half its values. The other effect scripts keep this
        // order as well.
        const float multiplier = RequiredDecimal(values.minVals[0], "multiplier");
        const int turns = RequiredWhole(values.minVals[1], "turn count");
        GXProto::GXBattleEffectManager::Instance().AddBattleEffect(
            std::make_shared<GXProto::GXBattleEffectMultiplyScore>(multiplier), turns);
    }
};

class AddMoves : public GXPowerScript {
protected:
    // The one target is the top panel's moves-left label, where the moves are seen to arrive.
    Targets _GetTargets(ParameterValues&) override {
        // The list stays empty when there is no top panel or it has no label. That does not stop
        // the power, because TriggerWithTargets ignores the targets and adds the moves from
        // vals[0] anyway.
        Targets targets;
        if (GXProto::BattleTopPanel::HasInstance()) {
            if (Engine::TextLabel* label = GXProto::BattleTopPanel::Instance()->movesLeft.Get()) {
                targets.emplace_back(label);
            }
        }
        return targets;
    }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        if (GXProto::GXGame::HasInstance()) {
            GXProto::GXGame::Instance()->AddExtraMoves(values.vals[0]);
        }
    }
};

// Gives the text only when the parameter really holds a std::string; any other type or an empty
// value becomes nullopt rather than an exception. The line, area and random gem scripts read their
// additional damage through it.
std::optional<std::string> TextParam(const std::any& param) {
    if (const auto* text = std::any_cast<std::string>(&param)) {
        return *text;
    }
    return std::nullopt;
}

// Whole lines drawn at random (negative count: all lines), each walked from its first cell.
class DamageLines : public DamageScript {
protected:
    // The flag swaps the axes for everything below. On a board 7 wide and 9 high, columns means 7
    // lines of 9 cells and rows means 9 lines of 7. GetGridCell takes column first, then row, so
    // cellAt turns the pair around for rows.
    explicit DamageLines(bool columns) : columns_(columns) {}
    std::optional<std::string> AdditionalDamage(const ParameterValues& values) const override {
        return TextParam(values.minVals[1]);
    }
    bool LineClear() const override { return true; }
    bool ForColumn() const override { return columns_; }
    Targets _GetTargets(ParameterValues& values) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            return {};
        }
        const int count = values.vals[0];
        const int lineCount = columns_ ? board->gridWidth : board->gridHeight;
        const int length = columns_ ? board->gridHeight : board->gridWidth;
        const auto cellAt = [&](int line, int i) {
            return columns_ ? board->GetGridCell(line, i) : board->GetGridCell(i, line);
        };
        // Only lines with at least one cell that can be hit enter the draw, so no draw is wasted
        // on a dead line. The break lists each line once, however many such cells it has.
        std::vector<int> lines;
        for (int line = 0; line < lineCount; ++line) {
            for (int i = 0; i < length; ++i) {
                if (Qualifies(cellAt(line, i))) {
                    lines.push_back(line);
                    break;
                }
            }
        }
        Cells targets;
        int drawn = 0;
        // count is a number of lines, not of cells. With 2, two lines are drawn; with 0, none;
        // with -1, the loop runs until no line is left, still in random order.
        while (!lines.empty() && (count < 0 || drawn < count)) {
            const int idx = OrvCore::OrvRandom::GetRandomIndex(int(lines.size()));
            const int line = lines[std::size_t(idx)];
            lines.erase(lines.begin() + idx);
            ++drawn;
            for (int i = 0; i < length; ++i) {
                PZGameGridCell* cell = cellAt(line, i);
                if (cell && Qualifies(cell) && std::find(targets.begin(), targets.end(), cell) == targets.end()) {
                    targets.push_back(cell);
                }
            }
        }
        return AsTargets(targets);
    }

private:
    bool columns_;
};

class DamageRows : public DamageLines {
public:
    DamageRows() : DamageLines(false) {}
};

class DamageColumns : public DamageLines {
public:
    DamageColumns() : DamageLines(true) {}
};

// Hits rectangles placed at random. vals[0] is the number of rectangles, with a negative value
// meaning one at every possible origin, and minVals[2] is their size as text.
class DamageArea : public DamageScript {
protected:
    std::optional<std::string> AdditionalDamage(const ParameterValues& values) const override {
        return TextParam(values.minVals[1]);
    }
    Targets _GetTargets(ParameterValues& values) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        const std::string size = ParamText(values.minVals[2]);
        // The text is split at the first lower-case x: "3x2" gives a width of 3 and a height of 2.
        // Text without an x throws even when there is no board, because the board is tested only
        // afterwards.
        const auto x = size.find('x');
        if (x == std::string::npos) {
            throw std::invalid_argument("the area size \"" + size + "\" is no <width>x<height>");
        }
        const int width = ParamToInt(std::any(size.substr(0, x)), 0);
        const int height = ParamToInt(std::any(size.substr(x + 1)), 0);
        if (!board || width < 1 || height < 1) {
            return {};
        }
        // An origin is the cell with the lowest column and row of its area, and only places where
        // the whole area fits are kept. On a board 7 wide, a width of 3 allows columns 0 to 4,
        // since 4 + 3 - 1 = 6 is the last column. An area larger than the board leaves no origin
        // and so no targets.
        Cells origins = BoardCells([&](const PZGameGridCell* c) {
            return c->gridColumn + width - 1 < board->gridWidth && c->gridRow + height - 1 < board->gridHeight;
        });
        Cells targets;
        int done = 0;
        // Each origin is used at most once, but areas from different origins may overlap. An area
        // counts as done even if nothing in it could be hit.
        while (!origins.empty() && (values.vals[0] < 0 || done < values.vals[0])) {
            const int idx = OrvCore::OrvRandom::GetRandomIndex(int(origins.size()));
            const PZGameGridCell* origin = origins[std::size_t(idx)];
            origins.erase(origins.begin() + idx);
            ++done;
            for (int row = origin->gridRow; row < origin->gridRow + height; ++row) {
                for (int col = origin->gridColumn; col < origin->gridColumn + width; ++col) {
                    // An overlapped cell is listed (and hit) once per area.
                    if (PZGameGridCell* cell = board->GetGridCell(col, row); Qualifies(cell)) {
                        targets.push_back(cell);
                    }
                }
            }
        }
        return AsTargets(targets);
    }
};

// Takes random colour gems but leaves out the colour that the ability itself costs. own stays None
// when the state, its item or the item's form is absent, which is why each link is tested before
// the next is followed.
class DamageRandomGems : public DamageScript {
protected:
    std::optional<std::string> AdditionalDamage(const ParameterValues& values) const override {
        return TextParam(values.minVals[1]);
    }
    Targets _GetTargets(ParameterValues& values) override {
        GemType own = GemType::None;
        if (values.abilityState && values.abilityState->Item && values.abilityState->Item->Form()) {
            own = GXProto::GemTypeExtension::ToGXGemType(values.abilityState->Item->Form()->CostType());
        }
        Cells candidates = BoardCells([&](const PZGameGridCell* c) {
            return c->block && GXProto::GemTypeExtension::IsColoredGem(c->block->gemType) && c->block->gemType != own &&
                   QualifiesForColour(c);
        });
        return AsTargets(GetTargetFromCandidates(values.vals[0], candidates));
    }
};

// Board effects that start at once: their targets are the cells of the gem type they name.
class GemTypeEffectScript : public GXPowerScript {
protected:
    // These cells only show what the effect concerns, so they are not checked for being
    // destroyable. The subclasses ignore the list and read the gem type again from the parameters.
    // An empty type already throws here, before the trigger step.
    Targets _GetTargets(ParameterValues& values) override {
        const GemType type = RequiredGemType(values.minVals[0]);
        return AsTargets(BoardCells([&](const PZGameGridCell* c) { return c->block && c->block->gemType == type; }));
    }
};

class IncreaseSpawnRate : public GemTypeEffectScript {
protected:
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        const GemType type = RequiredGemType(values.minVals[0]);
        const float percent = RequiredDecimal(values.minVals[1], "percent");
        const int turns = RequiredWhole(values.minVals[2], "turn count");
        GXProto::GXBattleEffectManager::Instance().AddBattleEffect(
            std::make_shared<GXProto::GXBattleEffectIncreaseSpawnRate>(type, percent), turns);
    }
};

// The turn count sits in minVals[1] here but in minVals[2] for IncreaseSpawnRate, which has a
// percent in between. Mixing up the two layouts would read the wrong setting.
class PreventSpawn : public GemTypeEffectScript {
protected:
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        const GemType type = RequiredGemType(values.minVals[0]);
        const int turns = RequiredWhole(values.minVals[1], "turn count");
        GXProto::GXBattleEffectManager::Instance().AddBattleEffect(
            std::make_shared<GXProto::GXBattleEffectPreventSpawn>(type), turns);
    }
};

// The player picks cells through the selection help; the confirm destroys them. The done callback
// is taken when the pick starts and run once the confirm's destruction and drop have settled, so
// the level does not resume its turn while the player is still choosing.
class ChooseAndDestroyGems : public GXPowerScript {
protected:
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        // The callback goes to done_ first and the values are copied after it. The copy is needed
        // because later picks and the confirm arrive when this call has returned and its reference
        // to values can no longer be used.
        done_ = values.TakeCallback();
        values_ = values;
        // The callbacks hold this, so the script object has to live until the selection is over.
        // When ChooseTargets answers false no pick will follow, so the settle step starts at once
        // and the done callback is not lost.
        if (!ChooseTargets(values.vals[0], values, [this](PZGameGridCell* cell) { Selected(cell); },
                           [] { ReshuffleAnEmptyBoard(); }, [this] { Confirmed(); }, false, false, false, false)) {
            StartSettle();
        }
    }

private:
    // Passes itself on again as the callback for the next pick, so the selection can go on cell by
    // cell until Confirmed is called.
    void Selected(PZGameGridCell* cell) {
        GridCellSelected(values_, cell, [this](PZGameGridCell* c) { Selected(c); }, [this] { Confirmed(); }, false,
                         false, false, 0, 0);
    }
    // While the player picks, a board left without blocks is refilled by a reshuffle.
    static void ReshuffleAnEmptyBoard() {
        GXProto::PZGame* driver = GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr;
        const PZGameBoard* board = PZGameBoard::Instance();
        // All conditions must hold: an empty board alone is not enough while blocks are still
        // being destroyed, because a reshuffle would then cut into that work.
        if (driver && board && board->GetBlockCount() < 1 && driver->IsDoneDestroyingBlocks(0, 0)) {
            driver->Reshuffle(true);
        }
    }
    void Confirmed() {
        GXProto::PZGame* driver = GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr;
        Cells chosen;
        if (GXProto::AbilityHelp::HasInstance()) {
            // The picks are copied out before the help is hidden, so the destruction below does
            // not depend on what the help still holds by then.
            chosen = GXProto::AbilityHelp::Instance()->SelectedGridCells();
            // The computer side's help stays up; the base clears its selection.
            if (!values_.abilityState || values_.abilityState->Owner() == OrvCore::PlayerType::User()) {
                GXProto::AbilityHelp::Instance()->Hide();
            }
        }
        // Without a driver nothing is destroyed, yet StartSettle still runs, so the power ends
        // either way.
        if (driver) {
            driver->CancelSelectGridCell(false);
            DestroyCellsByAbility(chosen);
        }
        StartSettle();
    }
    // The confirm's drop runs its road to the end before the power is done.
    void StartSettle() {
        // The member is emptied before the callback is handed over. A moved-from std::function has
        // no defined content, hence the explicit null. It also means a second call cannot run the
        // same callback again, and a callback that starts this power anew does not get its new
        // done_ wiped.
        std::function<void()> done = std::move(done_);
        done_ = nullptr;
        RunWhenBoardSettles(std::move(done));
    }
    std::function<void()> done_;
    ParameterValues values_;
};

// Blocks by how much they help the open goals: the goals' pieces and tiles first, then colour
// gems without a same-coloured neighbour, then the rest.
class DamagePrioritized : public DamageScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        int count = values.vals[0];
        // The cast gives null both when there is no board and when the board is not a GXGameBoard,
        // so the single test below covers the two cases.
        const auto* board = dynamic_cast<const GXProto::GXGameBoard*>(PZGameBoard::Instance());
        if (!board) {
            return {};
        }
        std::vector<GemType> goalGems;
        std::vector<GXProto::ObstacleType> goalObstacles;
        std::vector<std::string> goalTiles;
        // A generic lambda because the three lists hold different types. Two goals for the same
        // piece thus leave one entry.
        const auto addOnce = [](auto& list, const auto& value) {
            if (std::find(list.begin(), list.end(), value) == list.end()) {
                list.push_back(value);
            }
        };
        using GoalType = GXProto::GXGameGoal::GoalType;
        for (int i = 0; i < board->GetGoalCount(); ++i) {
            // Goals already met no longer pull hits toward their pieces; those blocks fall back to
            // the later tiers like any others.
            if (board->IsGoalCompleted(i)) {
                continue;
            }
            const auto& goal = board->goals[std::size_t(i)];
            if (goal.goalType == GoalType::ClearPieces) {
                if (goal.gemType == GemType::Obstacle) {
                    addOnce(goalObstacles, goal.obstacleType);
                } else {
                    addOnce(goalGems, goal.gemType);
                }
            } else if (goal.goalType == GoalType::ClearTiles) {
                // A tile goal without a tile name asks for no tile; it is no missing logic.
                if (goal.tileName) {
                    addOnce(goalTiles, *goal.tileName);
                }
            } else {
                Engine::Debug::LogError("Need to add logic for [" + Engine::EnumToString(goal.goalType) + "]");
            }
        }
        Cells tier1, tier2, tier3;
        for (const auto& ref : board->gridCells) {
            PZGameGridCell* cell = ref.Get();
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!block) {
                continue;
            }
            // Set when the cell went into tier1, so that the last step does not list it a second
            // time in tier3.
            bool marked = false;
            if (block->gemType == GemType::Obstacle) {
                const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block);
                // An obstacle an open goal asks for serves the goal as its pieces do.
                if (obstacle && std::find(goalObstacles.begin(), goalObstacles.end(), obstacle->GetObstacleType()) !=
                                    goalObstacles.end()) {
                    tier1.push_back(cell);
                    continue;
                }
            } else {
                if (std::find(goalGems.begin(), goalGems.end(), block->gemType) != goalGems.end()) {
                    tier1.push_back(cell);
                    marked = true;
                }
                const Engine::GameObject* tile = cell->gridCellPrefab.Get();
                if (tile && std::find(goalTiles.begin(), goalTiles.end(), tile->name) != goalTiles.end()) {
                    tier1.push_back(cell);
                    marked = true;
                }
                if (GXProto::GemTypeExtension::IsColoredGem(block->gemType)) {
                    bool paired = false;
                    // Each offset is a column step and a row step. One neighbour of the same type
                    // is enough to count as paired, and a place without a cell or block is passed
                    // over.
                    for (const auto& offset : offsets) {
                        const PZGameGridCell* next = board->GetGridCell(cell->gridColumn + offset[0], cell->gridRow + offset[1]);
                        if (next && next->block && next->block->gemType == block->gemType) {
                            paired = true;
                            break;
                        }
                    }
                    // A gem without a partner ranks above the rest. The continue keeps it out of
                    // tier3.
                    if (!paired) {
                        tier2.push_back(cell);
                        continue;
                    }
                }
            }
            // What arrives here are paired gems, pieces without a colour and obstacles no open
            // goal asks for. Blocks with this flag set are left out altogether.
            if (!marked && !block->incrementDestroyedTallyForInvincibleBlock) {
                tier3.push_back(cell);
            }
        }
        Cells targets;
        for (Cells* tier : {&tier1, &tier2, &tier3}) {
            // count is what is still open after the earlier tiers: with 5 wanted and 3 cells from
            // tier1, tier2 is asked for 2. The call is evaluated once per tier, so lowering count
            // inside the loop affects the next tier and not the current one.
            for (PZGameGridCell* cell : GetTargetFromCandidates(count, *tier)) {
                targets.push_back(cell);
                --count;
            }
        }
        return AsTargets(targets);
    }
};

// The power pieces on the board, in random order: count of them, all for a negative count.
class TriggerPowerGems : public DamageScript {
public:
    // Worth using only while the board holds a power piece to set off.
    bool ShouldUse() override {
        const PZGameBoard* board = PZGameBoard::Instance();
        // This looks only for a power piece being present. Whether an ability may set it off is
        // checked cell by cell in _GetTargets, so a true answer here does not promise a target.
        return board && board->ContainsPowerGem();
    }

protected:
    Targets _GetTargets(ParameterValues& values) override {
        // Pieces an ability may set off, each block once (at its first cell).
        std::vector<const PZGameBlock*> seen;
        Cells pieces = BoardCells([&seen](const PZGameGridCell* c) {
            const PZGameBlock* block = c->block.Get();
            if (!block || !GXProto::GemTypeExtension::IsPowerGem(block->gemType) || !Qualifies(c) ||
                std::find(seen.begin(), seen.end(), block) != seen.end()) {
                return false;
            }
            // Recorded only after the cell has passed Qualifies, so a block whose first cell is
            // refused can still be taken at a later one.
            seen.push_back(block);
            return true;
        });
        // A uniform random order drawn through OrvRandom like every other draw, so a seeded match
        // replays the same pieces (a clock-seeded shuffle would not).
        const int count = values.vals[0] < 0 ? int(pieces.size()) : values.vals[0];
        return AsTargets(GetTargetFromCandidates(count, pieces));
    }
};

// Reshuffles the whole board without ready-made matches and with a move left; done when the
// shuffle calls back.
class Scramble : public GXPowerScript {
protected:
    // These are the cells the shuffle may move. TriggerWithTargets does not use the list, since
    // the board's shuffle works on the board itself.
    Targets _GetTargets(ParameterValues&) override {
        return AsTargets(BoardCells([](const PZGameGridCell* c) { return c->CanBeShuffled(); }));
    }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        // Taken up front because it is needed on both paths: called directly when there is no
        // board, or handed to the shuffle, which gets an empty function when there is no callback.
        std::function<void()> done = values.TakeCallback();
        PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            if (done) {
                done();
            }
            return;
        }
        // The shuffle runs as the board's own routine rather than on the scripts' runner: it walks
        // the board's blocks and must end with the board instead of outliving it.
        board->ShuffleCoroutine(done ? done : [] {}, -1, -1, -1, -1, true, true, false, true, false);
    }
};

// Random gems from a random band of rows or columns.
class DamageRandomGemsFromLine : public DamageScript {
protected:
    bool LineClear() const override { return true; }
    Targets _GetTargets(ParameterValues& values) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        bool horizontal = true;
        int lines = 1;
        int gems = 1;
        // "Horizontal:3" with "5" in the second setting means 5 gems out of 3 neighbouring rows.
        // Any direction text without "Horizontal" in it means columns. If the first setting is not
        // text, the second is not read either, and one gem from one row is taken.
        if (const auto* text = std::any_cast<std::string>(&values.minVals[0])) {
            // "<direction>[:<lines>]": without a count the band is one line.
            const auto colon = text->find(':');
            horizontal = Engine::Trim(text->substr(0, colon)).find("Horizontal") != std::string::npos;
            if (colon != std::string::npos) {
                lines = WholeOrZero(text->substr(colon + 1));
            }
            if (const auto* count = std::any_cast<std::string>(&values.minVals[1])) {
                gems = WholeOrZero(*count);
            }
        }
        // A count that could not be read comes back from WholeOrZero as 0 and ends here, so a
        // faulty number gives no targets rather than a default of one.
        if (!board || lines < 1 || gems < 1) {
            return {};
        }
        const int span = horizontal ? board->gridHeight : board->gridWidth;
        const int length = horizontal ? board->gridWidth : board->gridHeight;
        // Without this limit the range for the first line could drop to zero or below. With 9 rows
        // and a band of 3, the draw is among 9 - 3 + 1 = 7 starts, 0 to 6, and the last band
        // covers rows 6 to 8.
        if (lines > span) {
            lines = span;
        }
        const int first = OrvCore::OrvRandom::GetRandomIndex(span - lines + 1);
        Cells candidates;
        for (int line = first; line < first + lines; ++line) {
            for (int i = 0; i < length; ++i) {
                PZGameGridCell* cell = horizontal ? board->GetGridCell(i, line) : board->GetGridCell(line, i);
                const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
                // The band takes its gems and obstacles as they stand; the hits find out what holds.
                if (block && (GXProto::GemTypeExtension::IsColoredGem(block->gemType) || block->gemType == GemType::Obstacle)) {
                    candidates.push_back(cell);
                }
            }
        }
        return AsTargets(GetTargetFromCandidates(gems, candidates));
    }

private:
    // The whole trimmed text has to be a number: "3" gives 3, while "3a" and an empty text give 0.
    // strtol stops at the first character it cannot use, so end must point at the terminator. A
    // negative number passes through and is turned away by the caller's test for less than 1.
    static int WholeOrZero(const std::string& text) {
        const std::string trimmed(Engine::Trim(text));
        char* end = nullptr;
        const long value = std::strtol(trimmed.c_str(), &end, 10);
        return (!trimmed.empty() && end && *end == '\0') ? int(value) : 0;
    }
};

} // namespace

namespace GXPowerScripts {
// names may be null when the caller only wants the registration. Otherwise the names are appended
// and whatever the list already holds stays in it.
void RegisterAll(std::vector<std::string>* names) {
    // The script type appears in no argument and cannot be deduced, which is why the calls below
    // spell out operator() with the type.
    auto add = [names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        if (names) {
            names->emplace_back(name);
        }
    };
    // The string is the lookup key and is independent of the class name, so renaming a class must
    // not change the text beside it.
    add.template operator()<DamageColorGems>("DamageColorGems");
    add.template operator()<DamageObjectives>("DamageObjectives");
    add.template operator()<MultiplyScore>("MultiplyScore");
    add.template operator()<AddMoves>("AddMoves");
    add.template operator()<DamageRows>("DamageRows");
    add.template operator()<DamageColumns>("DamageColumns");
    add.template operator()<DamageArea>("DamageArea");
    add.template operator()<DamageRandomGems>("DamageRandomGems");
    add.template operator()<IncreaseSpawnRate>("IncreaseSpawnRate");
    add.template operator()<PreventSpawn>("PreventSpawn");
    add.template operator()<ChooseAndDestroyGems>("ChooseAndDestroyGems");
    add.template operator()<DamagePrioritized>("DamagePrioritized");
    add.template operator()<TriggerPowerGems>("TriggerPowerGems");
    add.template operator()<DamageRandomGemsFromLine>("DamageRandomGemsFromLine");
    add.template operator()<Scramble>("Scramble");
    // The other groups of scripts register through the same list, so names ends up holding theirs
    // after the ones above.
    GXConvertScripts::RegisterAll(names);
    GXBoardScripts::RegisterAll(names);
    GXPowerupScripts::RegisterAll(names);
}
} // namespace GXPowerScripts
