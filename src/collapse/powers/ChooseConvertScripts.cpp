// Conversions of cells the side picks, multipliers added to random blocks, and the board refill.
#include <algorithm>
#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/board/ObstacleType.h"
#include "battle/model/PlayerType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"

using GXProto::AbilityHelp;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;

namespace {

// Registers board powers that turn picked cells into another block type, raise the multiplier of
// random blocks, or shuffle the whole board. The choosing powers share one base that opens the
// choice, reads the picks back from the help panel on confirm and runs the conversion as a
// routine; the derived classes supply the limits of the choice and the conversion text built from
// the use's parameters. The other two need no choice: one draws its targets from a filtered pool,
// the other starts a board shuffle. A use's done callback is taken once and travels with the work,
// so the caller resumes when that work ends.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

// The side picks cells; the confirm converts them. The use's done callback is taken when the
// choice opens and run once the confirm's conversion and drop have settled: left with the caller,
// it would run as soon as the choice opened and the level would resume its turn mid-choice. Each
// use carries its own callback into its confirm routine, so a use that starts while an earlier
// one is still converting neither steals nor loses a callback.
class ConvertChoose : public ConvertGemsGXPowerScript {
protected:
    // Limits of the choice. Width and height matter for an area choice and stay 0 otherwise;
    // exclusiveColor None leaves the colour open.
    struct Setup {
        int count = 0;
        bool area = false;
        int width = 0;
        int height = 0;
        GXProto::GemType exclusiveColor = GXProto::GemType::None;
    };
    // What the confirm hands to the conversion coroutine. The text has the form type:count, so a
    // Rainbow conversion of 3 cells reads "Rainbow:3". waitForRoutine decides whether the drop
    // starts after the conversion or alongside it.
    struct Conversion {
        std::string text;
        std::optional<std::string> spawnParams;
        int multiplier = 1;
        bool waitForRoutine = true;
    };
    virtual Setup MakeSetup(const ParameterValues& use) const {
        Setup setup;
        setup.count = use.vals[0];
        return setup;
    }
    virtual Conversion MakeConversion(const ParameterValues& use) const = 0;

    // No targets exist up front: they are the cells picked later, which ConfirmedCallback reads
    // from the help.
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& use) override {
        // A parameter that names nothing ends the use here, before the callback is taken.
        setup_ = MakeSetup(use);
        done_ = use.TakeCallback();
        // The use is copied because the pick and confirm callbacks run after this call has
        // returned, when the caller's reference may be gone.
        values_ = use;
        areaXSize = setup_.width;
        areaYSize = setup_.height;
        if (!ChooseTargets(setup_.count, values_, [this](PZGameGridCell* gc) { SelectGridCellCallback(gc); },
                           [this] { UpdateCallback(); }, [this] { ConfirmedCallback(); }, setup_.exclusiveColor, false,
                           false, setup_.area, nullptr)) {
            // When no choice could be opened no confirm will follow, so the callback is released
            // here; otherwise the caller would wait forever.
            Finish(std::exchange(done_, nullptr));
        }
    }

private:
    // Passes itself on as the handler for the next pick, so a choice of several cells keeps coming
    // back here with the same stored values and area size.
    void SelectGridCellCallback(PZGameGridCell* gc) {
        GridCellSelected(values_, gc, [this](PZGameGridCell* next) { SelectGridCellCallback(next); },
                         [this] { ConfirmedCallback(); }, false, false, setup_.area, setup_.width, setup_.height);
    }
    void UpdateCallback() {
        PZGame* driver = Driver();
        const PZGameBoard* board = PZGameBoard::Instance();
        // Reshuffles only when the board holds no blocks and the driver has finished destroying;
        // an empty board in the middle of a destroy is left alone.
        if (driver && board && board->GetBlockCount() < 1 && driver->IsDoneDestroyingBlocks(0, 0)) {
            driver->Reshuffle(true);
        }
    }
    void ConfirmedCallback() {
        // The selection is copied before anything can clear it.
        std::vector<PZGameGridCell*> cells;
        if (AbilityHelp::HasInstance()) {
            cells = AbilityHelp::Instance()->SelectedGridCells();
            // The panel is hidden for a use without ability state or one owned by the user. A use
            // owned by the other side leaves the panel as it is.
            if (!values_.abilityState || values_.abilityState->Owner() == OrvCore::PlayerType::User()) {
                AbilityHelp::Instance()->Hide();
            }
        }
        if (PZGame* driver = Driver()) {
            driver->CancelSelectGridCell(false);
        }
        Conversion conversion;
        try {
            // The parameters are parsed only now, so a name that matches no enum value throws
            // after the choice is already over. The handler still drops the blocks and finishes
            // the use, so the turn goes on without a conversion.
            conversion = MakeConversion(values_);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(std::string("a power's choice could not be converted: ") + error.what());
            if (PZGame* driver = Driver()) {
                driver->WaitAndDropBlocks();
            }
            Finish(std::exchange(done_, nullptr));
            return;
        }
        // The scene's runner rather than the lasting core manager: the routine works on this
        // scene's board and must stop with it.
        Engine::Behaviour* runner = CoroutineRunner();
        if (!runner) {
            Finish(std::exchange(done_, nullptr));
            return;
        }
        // Exchanging done_ for null moves the callback into this routine. A second confirm would
        // then carry an empty callback, which Finish ignores, so the caller is not resumed twice.
        runner->StartRoutine(ConfirmedCoroutine(GXBoardScripts::AsTargets(cells), std::move(conversion),
                                                std::exchange(done_, nullptr)));
    }
    // Static, with its parameters taken by value: they live in the coroutine frame, so a later use
    // that overwrites setup_, values_ or done_ cannot change a conversion already under way.
    static Engine::Routine ConfirmedCoroutine(Targets targets, Conversion conversion,
                                              std::function<void()> done) {
        Engine::Behaviour* runner = CoroutineRunner();
        if (conversion.waitForRoutine) {
            co_await ConvertGemsCoroutine(std::move(targets), conversion.text, false, nullptr, 0.0f,
                                          conversion.spawnParams, conversion.multiplier, nullptr);
            if (PZGame* driver = Driver()) {
                driver->WaitAndDropBlocks();
            }
        } else {
            // The board's destroy and drop run while the conversion is still converting.
            if (runner) {
                runner->StartRoutine(ConvertGemsCoroutine(std::move(targets), conversion.text, false, nullptr, 0.0f,
                                                          conversion.spawnParams, conversion.multiplier, nullptr));
            }
            if (PZGame* driver = Driver()) {
                driver->WaitAndDropBlocks();
            }
            // Nothing was awaited on this path, so one frame passes before Finish begins to watch
            // for the board to settle.
            co_await Engine::NextFrame{};
        }
        Finish(std::move(done));
    }
    // Defers the callback until the board has settled instead of calling it at once. An empty
    // callback is skipped.
    static void Finish(std::function<void()> done) {
        if (done) {
            RunWhenBoardSettles(std::move(done));
        }
    }

    ParameterValues values_;
    Setup setup_;
    std::function<void()> done_;
};

// Parses the parameter to the enum and back to text, so a value that names no gem type throws here
// and does not reach the conversion text.
std::string GemName(const std::any& param) { return Engine::EnumToString(GXPowerScript::ParamObjectToEnum<GXProto::GemType>(param)); }

class ConvertGemsChoose : public ConvertChoose {
protected:
    Setup MakeSetup(const ParameterValues& use) const override {
        Setup setup = ConvertChoose::MakeSetup(use);
        // Replaces the base's None, so this choice opens with a colour limit.
        setup.exclusiveColor = GXProto::GemType::Rainbow;
        return setup;
    }
    Conversion MakeConversion(const ParameterValues& use) const override {
        return {GemName(use.minVals[1]) + ":" + std::to_string(use.vals[0]), std::nullopt, 1, true};
    }
};

class ConvertGemsToPowerGemsChoose : public ConvertChoose {
protected:
    Conversion MakeConversion(const ParameterValues& use) const override {
        return {GemName(use.minVals[1]) + ":" + std::to_string(use.vals[0]), std::nullopt, 1, true};
    }
};

class ConvertGemsToPowerGemsByColorChoose : public ConvertChoose {
protected:
    // Here the pair at index 1 holds two types: the minimum is the colour that may be picked, the
    // maximum is the type the picks become. The sibling classes take the resulting type from the
    // minimum.
    Setup MakeSetup(const ParameterValues& use) const override {
        Setup setup = ConvertChoose::MakeSetup(use);
        setup.exclusiveColor = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        return setup;
    }
    Conversion MakeConversion(const ParameterValues& use) const override {
        return {GemName(use.maxVals[1]) + ":" + std::to_string(use.vals[0]), std::nullopt, 1, true};
    }
};

class ChooseAndConvertGems : public ConvertChoose {
protected:
    Setup MakeSetup(const ParameterValues& use) const override {
        Setup setup = ConvertChoose::MakeSetup(use);
        setup.exclusiveColor = GXProto::GemType::Rainbow;
        return setup;
    }
    Conversion MakeConversion(const ParameterValues& use) const override {
        const GXProto::GemType type = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        std::string text = Engine::EnumToString(type);
        if (type == GXProto::GemType::Obstacle) {
            // An obstacle needs its kind as well, placed between type and count: "Obstacle.", the
            // kind's name, then ":3" for three cells. maxVals[1] is parsed only in this case, so
            // other types may leave it without a valid name.
            text += "." + Engine::EnumToString(ParamObjectToEnum<GXProto::ObstacleType>(use.maxVals[1]));
        }
        text += ":" + std::to_string(use.vals[0]);
        // The multiplier is used only when both of its bounds are integers; otherwise it stays 1.
        const int multiplier = BothIntegers(use.minVals[3], use.maxVals[3]) ? use.vals[3] : 1;
        return {text, ParamText(use.minVals[2]), multiplier, false};
    }
};

class ConvertAreaChoose : public ConvertChoose {
protected:
    // Does not call the base, because vals[0] is the area's width here and not a number of picks.
    // The whole area counts as one pick, hence the count of 1.
    Setup MakeSetup(const ParameterValues& use) const override {
        Setup setup;
        setup.count = 1;
        setup.area = true;
        setup.width = use.vals[0];
        setup.height = use.vals[1];
        return setup;
    }
    Conversion MakeConversion(const ParameterValues& use) const override {
        // The count covers the full area: a width of 3 and a height of 2 give ":6".
        return {GemName(use.minVals[2]) + ":" + std::to_string(use.vals[0] * use.vals[1]), std::nullopt, 1, true};
    }
};

// Raises the multiplier of random blocks of one type (the conversion's None alternative).
class AddMultiplierToGems : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& use) override {
        const GXProto::GemType type = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        const GXProto::ObstacleType obstacle = type == GXProto::GemType::Obstacle
                                                   ? ParamObjectToEnum<GXProto::ObstacleType>(use.maxVals[1])
                                                   : GXProto::ObstacleType::None;
        // Stays null without a manager instance, and the type check below is then skipped.
        const GXProto::GemModifierData* modifier = GXProto::GemModifierDataManager::HasInstance()
                                                       ? GXProto::GemModifierDataManager::Instance().GetData("Multiplier", true)
                                                       : nullptr;
        std::vector<PZGameGridCell*> pool;
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            for (const auto& ref : board->gridCells) {
                PZGameGridCell* cell = ref.Get();
                const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
                if (!block) {
                    continue;
                }
                // None accepts blocks of every type. For Obstacle the type alone is not enough, so
                // the block's own obstacle kind must match too.
                bool kind = type == GXProto::GemType::None || block->gemType == type;
                if (kind && type == GXProto::GemType::Obstacle) {
                    const auto* asObstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block);
                    kind = asObstacle && asObstacle->GetObstacleType() == obstacle;
                }
                // A block also has to be one its cell would let a colour match destroy, and of a
                // type the modifier accepts.
                if (kind && cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::ColorMatch, block->gemType) &&
                    (!modifier || modifier->IsValidGemType(block->gemType))) {
                    pool.push_back(cell);
                }
            }
        }
        return GXBoardScripts::AsTargets(GetTargetFromCandidates(use.vals[0], pool));
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& use) override {
        // The guard reads trigger value 5 while the amount is trigger value 3: kept as the rows
        // rely on it.
        const int amount = BothIntegers(use.minVals[4], use.maxVals[4]) ? use.vals[2] : 1;
        // "None" names no new type, so the text carries just the count, as in "None:4", and the
        // amount goes along as the multiplier.
        StartConversion(targets, "None:" + std::to_string(use.vals[0]), use, false, std::nullopt, amount, nullptr);
    }
};

// Stands in for a refill of the whole board: a whole-board shuffle.
class RefillGemBoard : public ConvertGemsGXPowerScript {
protected:
    // Lists the cells that can be shuffled, but the trigger ignores the list and shuffles through
    // the board itself.
    Targets _GetTargets(ParameterValues&) override {
        std::vector<PZGameGridCell*> cells;
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            for (const auto& ref : board->gridCells) {
                if (PZGameGridCell* cell = ref.Get(); cell && cell->CanBeShuffled()) {
                    cells.push_back(cell);
                }
            }
        }
        return GXBoardScripts::AsTargets(cells);
    }
    void TriggerWithTargets(const Targets&, ParameterValues& use) override {
        Engine::Debug::LogError("RefillGemBoard not yet implemented. Using shuffle for now.");
        std::function<void()> done = use.TakeCallback();
        PZGameBoard* board = PZGameBoard::Instance();
        Engine::Behaviour* runner = CoroutineRunner();
        // Without a board or a runner no shuffle can start, so the callback is run directly to let
        // the caller continue.
        if (!board || !runner) {
            if (done) {
                done();
            }
            return;
        }
        // On the scripts' runner, like the other conversions: the use lives as long as it does.
        runner->StartRoutine(board->AreaShuffleRoutine(done, -1, -1, -1, -1, true, true, false, true, false));
    }
};

} // namespace

namespace GXBoardScripts {
// The classes above are local to this source, so this function is the way for other code to reach
// them. A new script needs its own line here.
void RegisterConvertChooseScripts(std::vector<std::string>* names) {
    Add<ConvertGemsChoose>(names, "ConvertGemsChoose");
    Add<ConvertGemsToPowerGemsChoose>(names, "ConvertGemsToPowerGemsChoose");
    Add<ConvertGemsToPowerGemsByColorChoose>(names, "ConvertGemsToPowerGemsByColorChoose");
    Add<ChooseAndConvertGems>(names, "ChooseAndConvertGems");
    Add<ConvertAreaChoose>(names, "ConvertAreaChoose");
    Add<AddMultiplierToGems>(names, "AddMultiplierToGems");
    Add<RefillGemBoard>(names, "RefillGemBoard");
}
} // namespace GXBoardScripts
