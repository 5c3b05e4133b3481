// The conversions that pick their own cells: random colour gems, gems of a colour or type, a random
// rectangle of the board, colour gems next to gems of a type.
#include <any>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "core/OrvRandom.h"
#include "core/TextSplit.h"
#include "engine/util/Enum.h"
#include "engine/util/Text.h"

namespace {

using GXProto::GemType;
using GXProto::GemTypeExtension;
using GXProto::ObstacleType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;
using Targets = GXPowerScript::Targets;

// Asks the cell itself whether a colour match of its block's own type may destroy the block, so
// what a cell forbids stays out of the pools. A null cell or one without a block gives false, so
// the result of GetGridCell can be passed in unchecked.
bool ColourMatchable(const PZGameGridCell* cell) {
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    return block && cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::ColorMatch, block->gemType);
}

// Goes by the gem type alone, without asking the cell's permission, so it lets through gems that
// ColourMatchable refuses.
bool HoldsColourGem(const PZGameGridCell* cell) {
    return cell && cell->block && GemTypeExtension::IsColoredGem(cell->block->gemType);
}

// The test is called with non-null cells only, so the lambdas may read c->block without checking
// c, but the block itself can still be null. The result keeps the order of gridCells; with no
// board it is empty.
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

Cells ColourGemPool() {
    return BoardCells([](const PZGameGridCell* c) { return HoldsColourGem(c) && ColourMatchable(c); });
}

// The pointers go into std::any as plain PZGameGridCell*. DamageTargetsCoroutine casts to exactly
// that type, so a const pointer would fail the cast and be skipped there.
Targets AsTargets(const Cells& cells) {
    Targets targets;
    for (PZGameGridCell* cell : cells) {
        targets.emplace_back(cell);
    }
    return targets;
}

// The pointer form of any_cast answers null for another type instead of throwing. An int gives
// nullopt here, although GXPowerScript::ParamText would turn it into digits.
std::optional<std::string> TextOf(const std::any& value) {
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

// The conversion text a member is given as a parameter; a row value that is no text gives none,
// and so no conversion.
std::string ConversionText(const std::any& value) { return TextOf(value).value_or(""); }

void AskDrop() {
    if (GXProto::PZGame::HasInstance()) {
        GXProto::PZGame::Instance()->WaitAndDropBlocks();
    }
}

bool IsColourGemBlock(const PZGameBlock* block) { return block && GemTypeExtension::IsColoredGem(block->gemType); }

class ConvertGems : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        Cells pool = ColourGemPool();
        Cells drawn;
        for (const Entry& entry : ParseConversionText(ConversionText(values.minVals[0]))) {
            // The entries share one pool, which shrinks with each draw, so no cell is drawn for
            // two of them. With counts 3 and 4 and five gems on offer, the first entry gets 3
            // cells and the second the 2 that remain.
            const Cells part = GetTargetFromCandidates(entry.count, pool);
            drawn.insert(drawn.end(), part.begin(), part.end());
        }
        return AsTargets(drawn);
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        StartConversion(targets, ConversionText(values.minVals[0]), values, false, std::nullopt, 1, nullptr);
    }
};

class ConvertGemsRandom : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        Cells pool = ColourGemPool();
        return AsTargets(GetTargetFromCandidates(values.vals[0], pool));
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        const GemType to = ParamObjectToEnum<GemType>(values.minVals[1]);
        // The count written is that of the cells really drawn: when 5 are asked for and only 3
        // gems qualify, the text ends in ":3".
        StartConversion(targets, Engine::EnumToString(to) + ":" + std::to_string(targets.size()), values, false,
                        std::nullopt, 1, IsColourGemBlock);
        AskDrop();
    }
};

// Adds nothing of its own; the separate type registers the same behaviour under a second name.
class ConvertGemsToPowerGems : public ConvertGemsRandom {};

// Column 1 carries both ends of the conversion: minVals[1] is the type to look for, maxVals[1] the
// type to make. Unlike in ConvertGemsRandom, the text carries the count asked for (vals[0]), even
// when fewer cells were found.
class ConvertGemsByColor : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        const GemType from = ParamObjectToEnum<GemType>(values.minVals[1]);
        Cells pool = BoardCells([from](const PZGameGridCell* c) {
            // The block check has to come first, because the type test reads through it. A from of
            // None skips the type test and leaves the choice to ColourMatchable.
            return c->block &&
                   (from == GemType::None ||
                    PZGameBlock::DoGemTypesMatch(c->block->gemType, from, PZGameBlock::BlockColorMatchType::MatchAny)) &&
                   ColourMatchable(c);
        });
        return AsTargets(GetTargetFromCandidates(values.vals[0], pool));
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        const GemType to = ParamObjectToEnum<GemType>(values.maxVals[1]);
        StartConversion(targets, Engine::EnumToString(to) + ":" + std::to_string(values.vals[0]), values, false,
                        std::nullopt, 1, nullptr);
    }
};

class ConvertGemsToPowerGemsByColor : public ConvertGemsByColor {};
class ConvertPowerGemsByPowerGems : public ConvertGemsByColor {};

// Types are compared for equality here, not through DoGemTypesMatch as in ConvertGemsByColor.
// Columns 1 and 2 hold the source in min and the result in max.
class ConvertColorGems : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        const GemType from = ParamObjectToEnum<GemType>(values.minVals[1]);
        // The obstacle column is read only when it is needed, because ParamObjectToEnum throws on
        // a text that names no value.
        const ObstacleType fromObstacle =
            from == GemType::Obstacle ? ParamObjectToEnum<ObstacleType>(values.minVals[2]) : ObstacleType::None;
        Cells pool = BoardCells([&](const PZGameGridCell* c) {
            const PZGameBlock* block = c->block.Get();
            if (!block || !ColourMatchable(c)) {
                return false;
            }
            if (from == GemType::None) {
                return true;
            }
            if (block->gemType != from) {
                return false;
            }
            if (from != GemType::Obstacle) {
                return true;
            }
            // A block typed Obstacle that is not a PZGameBlockObstacle counts as
            // ObstacleType::None, so it is taken only when None is the obstacle asked for.
            const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block);
            return (obstacle ? obstacle->GetObstacleType() : ObstacleType::None) == fromObstacle;
        });
        return AsTargets(GetTargetFromCandidates(values.vals[0], pool));
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        const GemType to = ParamObjectToEnum<GemType>(values.maxVals[1]);
        std::string text = Engine::EnumToString(to);
        if (to == GemType::Obstacle) {
            text += "." + Engine::EnumToString(ParamObjectToEnum<ObstacleType>(values.maxVals[2]));
        }
        text += ":" + std::to_string(values.vals[0]);
        // ParamText answers with a string even when there is nothing to read, so spawnParams is
        // passed on as a set value, where the other conversions pass nullopt.
        const std::string spawnParams = ParamText(values.minVals[3]);
        // vals[4] counts only when both ends of its range are integers; otherwise the multiplier
        // is 1.
        const int multiplier = BothIntegers(values.minVals[4], values.maxVals[4]) ? values.vals[4] : 1;
        StartConversion(targets, text, values, false, spawnParams, multiplier, nullptr);
    }
};

class ConvertAreaRandom : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        const PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            return {};
        }
        const int w = values.vals[0];
        const int h = values.vals[1];
        // The + 1 lets the rectangle touch the far edge: on a board 8 wide with w = 3 there are 6
        // start columns, 0 to 5, and the last one covers columns 5 to 7.
        const int c0 = OrvCore::OrvRandom::GetRandomIndex(board->gridWidth - w + 1);
        const int r0 = OrvCore::OrvRandom::GetRandomIndex(board->gridHeight - h + 1);
        Cells cells;
        for (int row = r0; row < r0 + h; ++row) {
            for (int col = c0; col < c0 + w; ++col) {
                if (col < 0 || row < 0 || col >= board->gridWidth || row >= board->gridHeight) {
                    continue;
                }
                PZGameGridCell* cell = board->GetGridCell(col, row);
                // Cells that fail the test leave gaps in the rectangle, so fewer than w * h
                // targets may come back.
                if (ColourMatchable(cell)) {
                    cells.push_back(cell);
                }
            }
        }
        return AsTargets(cells);
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        const GemType to = ParamObjectToEnum<GemType>(values.minVals[2]);
        StartConversion(targets, Engine::EnumToString(to) + ":" + std::to_string(targets.size()), values, false,
                        std::nullopt, 1, IsColourGemBlock);
        AskDrop();
    }
};

// The count comes from minVals[0] and the type whose neighbours are wanted from minVals[1];
// StartConversion is then given the full text of minVals[0].
class ConvertGemsNextTo : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        int count = 0;
        if (const std::optional<std::string> text = TextOf(values.minVals[0]); text && !text->empty()) {
            const std::vector<std::string> parts = OrvCore::SplitAll(*text, ':');
            if (parts.size() >= 2) {
                const std::string digits(Engine::Trim(parts[1]));
                char* end = nullptr;
                const long read = std::strtol(digits.c_str(), &end, 10);
                // The second part must be a number to its end: "X:3" gives 3, while "X", "X:" and
                // "X:3a" leave 0, and with 0 nothing is drawn.
                count = (!digits.empty() && end && *end == '\0') ? int(read) : 0;
            }
        }
        GemType seed = GemType::None;
        if (const std::optional<std::string> text = TextOf(values.minVals[1]); text && !text->empty()) {
            seed = ParamToEnum<GemType>(text->substr(0, text->find(':')));
        }
        const PZGameBoard* board = PZGameBoard::Instance();
        Cells candidates;
        if (board) {
            for (const PZGameGridCell* s : BoardCells([seed](const PZGameGridCell* c) {
                     // One shared bit is enough, so a seed value that combines several types finds
                     // gems of each.
                     return c->block && GXProto::HasAnyBit(c->block->gemType, seed);
                 })) {
                for (const auto& [dc, dr] : offsets) {
                    const int col = s->gridColumn + dc;
                    const int row = s->gridRow + dr;
                    if (col < 0 || row < 0 || col >= board->gridWidth || row >= board->gridHeight) {
                        continue;
                    }
                    PZGameGridCell* next = board->GetGridCell(col, row);
                    if (HoldsColourGem(next)) {
                        candidates.push_back(next);
                    }
                }
            }
        }
        if (candidates.empty()) {
            // With no seed on the board, or no colour gem beside one, the draw falls back to the
            // colour gems of the whole board.
            candidates = BoardCells(HoldsColourGem);
        }
        // A cell next to two seeds is listed twice: it may be drawn, and converted, twice.
        return AsTargets(GetTargetFromCandidates(count, candidates));
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        StartConversion(targets, ConversionText(values.minVals[0]), values, false, std::nullopt, 1, nullptr);
    }
};

} // namespace

namespace GXConvertScripts {
// names may be null; otherwise each name is appended to what the list already holds. The colour
// clear scripts are registered by the same call.
void RegisterAll(std::vector<std::string>* names) {
    auto add = [names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        if (names) {
            names->emplace_back(name);
        }
    };
    add.template operator()<ConvertGems>("ConvertGems");
    add.template operator()<ConvertGemsRandom>("ConvertGemsRandom");
    add.template operator()<ConvertGemsToPowerGems>("ConvertGemsToPowerGems");
    add.template operator()<ConvertGemsByColor>("ConvertGemsByColor");
    add.template operator()<ConvertGemsToPowerGemsByColor>("ConvertGemsToPowerGemsByColor");
    add.template operator()<ConvertPowerGemsByPowerGems>("ConvertPowerGemsByPowerGems");
    add.template operator()<ConvertColorGems>("ConvertColorGems");
    add.template operator()<ConvertAreaRandom>("ConvertAreaRandom");
    add.template operator()<ConvertGemsNextTo>("ConvertGemsNextTo");
    GXColourClearScripts::RegisterAll(names);
}
} // namespace GXConvertScripts
