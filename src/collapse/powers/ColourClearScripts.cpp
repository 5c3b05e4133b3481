// The conversions that turn colour gems into the colour clear of their own colour: a power that
// fires them at once, and the bonus pieces of a continue (line, area and colour clears) placed
// after a pause. Both leave gems of the power's charge colour alone.
#include <algorithm>
#include <any>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "core/OrvRandom.h"
#include "core/TextSplit.h"
#include "engine/objects/Component.h"
#include "engine/util/Enum.h"
#include "engine/util/Text.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;
using Targets = GXPowerScript::Targets;

// The cost colour of the using ability's row (a power's charge colour), on the board's scale.
GemType ChargeColour(const AbilityTriggerScript::ParameterValues& values) {
    const AbilityState* state = values.abilityState;
    const AbilityData* form = state && state->Item ? state->Item->Form() : nullptr;
    if (!form || form->CostType() == ::GemType::None) {
        return GemType::None;
    }
    return GXProto::GemTypeExtension::ToGXGemType(form->CostType());
}

// Colour gems, not of the charge colour, that a colour match may destroy; in board order.
Cells ColourClearPool(GemType charge) {
    Cells cells;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return cells;
    }
    for (const auto& ref : board->gridCells) {
        PZGameGridCell* cell = ref.Get();
        const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        if (block && GXProto::GemTypeExtension::IsColoredGem(block->gemType) && block->gemType != charge &&
            cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::ColorMatch, block->gemType)) {
            cells.push_back(cell);
        }
    }
    return cells;
}

PZGameGridCell* CellOf(const std::any& target) {
    PZGameGridCell* const* cell = std::any_cast<PZGameGridCell*>(&target);
    return cell ? *cell : nullptr;
}

// "Power_Clear<colour>" of the target's block now; a target without a block keeps its place with
// an entry that converts nothing.
std::string ColourClearName(const std::any& target) {
    const PZGameGridCell* cell = CellOf(target);
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    return block ? "Power_Clear" + Engine::EnumToString(block->gemType) : std::string("None");
}

Targets AsTargets(const Cells& cells) { return Targets(cells.begin(), cells.end()); }

void StartRoutine(const Targets& targets, std::string text, AbilityTriggerScript::ParameterValues& values, bool trigger,
                  float initialDelay) {
    std::function<void()> done = values.TakeCallback();
    Engine::Behaviour* runner = GXPowerScript::CoroutineRunner();
    if (!runner) {
        if (done) {
            done();
        }
        return;
    }
    runner->StartRoutine(ConvertGemsGXPowerScript::ConvertGemsCoroutine(targets, std::move(text), trigger, std::move(done),
                                                                       initialDelay, std::nullopt, 1, nullptr));
}

class ConvertToColorClear : public ConvertGemsGXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        Cells pool = ColourClearPool(ChargeColour(values));
        return AsTargets(GetTargetFromCandidates(values.vals[0], pool));
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        std::string text;
        for (const std::any& target : targets) {
            text += (text.empty() ? "" : ",") + ColourClearName(target) + ":1";
        }
        StartRoutine(targets, std::move(text), values, true, 0.0f);
    }
};

// No board holds more cells than this, so no drop text can ask for more targets.
constexpr int kMostDrops = PZGameBoard::MAX_GRID_WIDTH * PZGameBoard::MAX_GRID_HEIGHT;

struct Drop {
    std::string piece;
    int count = 1;
};

std::vector<Drop> ParseDrops(std::string_view dropStr) {
    std::vector<Drop> drops;
    for (const std::string& raw : OrvCore::SplitAll(dropStr, ',')) {
        const std::string entry(Engine::Trim(raw));
        if (entry.empty()) {
            continue;
        }
        Drop drop;
        const auto colon = entry.find(':');
        drop.piece = std::string(Engine::Trim(std::string_view(entry).substr(0, colon)));
        if (colon != std::string::npos) {
            const std::string count(Engine::Trim(std::string_view(entry).substr(colon + 1)));
            char* end = nullptr;
            const long long n = std::strtoll(count.c_str(), &end, 10);
            // Any count beyond the board's cells asks for the same: all of them.
            drop.count =
                !count.empty() && end && *end == '\0' ? int(std::clamp<long long>(n, 0, kMostDrops)) : 0;
        }
        drops.push_back(std::move(drop));
    }
    return drops;
}

} // namespace

class ConvertGemsOrColorClear : public ConvertGemsGXPowerScript {
public:
    // The targets the drop text asks for; colourDropPositions gets the positions of its colour
    // clears, ascending.
    static int GetNumberOfDrops(std::string_view dropStr, std::vector<int>& colorDropPositions) {
        colorDropPositions.clear();
        int total = 0;
        for (const Drop& drop : ParseDrops(dropStr)) {
            const int count = std::min(drop.count, kMostDrops - total);
            if (drop.piece == "Power_ClearColor") {
                for (int k = 0; k < count; ++k) {
                    colorDropPositions.push_back(total + k);
                }
            }
            total += count;
        }
        return total;
    }

protected:
    Targets _GetTargets(ParameterValues& values) override {
        Cells pool = ColourClearPool(ChargeColour(values));
        std::vector<int> colourPositions;
        const int n = GetNumberOfDrops(GXPowerScript::ParamText(values.minVals[0]), colourPositions);
        const PZGameBoard* board = PZGameBoard::Instance();
        const int distinct = board ? board->GetNumDistinctColors() : 0;
        std::vector<GXProto::GemType> taken;
        Targets targets;
        for (int i = 0; i < n && !pool.empty(); ++i) {
            const bool colour = std::find(colourPositions.begin(), colourPositions.end(), i) != colourPositions.end();
            int index = OrvCore::OrvRandom::GetRandomIndex(int(pool.size()));
            if (colour && int(colourPositions.size()) < distinct) {
                // A colour of its own for each colour clear, as far as ten redraws find one.
                for (int redraw = 0; redraw < 10 && std::find(taken.begin(), taken.end(), pool[std::size_t(index)]->block->gemType) != taken.end(); ++redraw) {
                    index = OrvCore::OrvRandom::GetRandomIndex(int(pool.size()));
                }
                taken.push_back(pool[std::size_t(index)]->block->gemType);
            }
            targets.emplace_back(pool[std::size_t(index)]);
            pool.erase(pool.begin() + index);
        }
        return targets;
    }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        const float delay = GXProto::MiscParams::DesperateBuyGemConversionInitialDelay();
        StartRoutine(targets, ConversionText(GXPowerScript::ParamText(values.minVals[0]), targets), values, false, delay);
    }

public:
    // The routine's text: line and area entries as written, each colour clear named by the
    // colour of its target; cut off at the last target.
    static std::string ConversionText(std::string_view dropStr, const Targets& targets) {
        std::vector<std::string> parts;
        std::size_t t = 0;
        for (const Drop& drop : ParseDrops(dropStr)) {
            if (t >= targets.size()) {
                break;
            }
            if (drop.piece == "Power_ClearColor") {
                const std::size_t take = std::min<std::size_t>(std::size_t(std::max(0, drop.count)), targets.size() - t);
                for (std::size_t k = 0; k < take; ++k) {
                    parts.push_back(ColourClearName(targets[t + k]) + ":1");
                }
                t += take;
            } else if (drop.count > 0) {
                // Written as read, so that the conversion gives the entry the targets it drew: an
                // unreadable count drew none, and blanks around the parts are not the piece's name.
                parts.push_back(drop.piece + ":" + std::to_string(drop.count));
                t += std::size_t(drop.count);
            }
        }
        std::string text;
        for (const std::string& part : parts) {
            text += (text.empty() ? "" : ",") + part;
        }
        return text;
    }
};

namespace GXColourClearScripts {
void RegisterAll(std::vector<std::string>* names) {
    AbilityTriggerScriptRegistry::Register<ConvertToColorClear>("ConvertToColorClear");
    AbilityTriggerScriptRegistry::Register<ConvertGemsOrColorClear>("ConvertGemsOrColorClear");
    if (names) {
        names->emplace_back("ConvertToColorClear");
        names->emplace_back("ConvertGemsOrColorClear");
    }
}
std::string BonusConversionText(std::string_view dropStr, const GXPowerScript::Targets& targets) {
    return ConvertGemsOrColorClear::ConversionText(dropStr, targets);
}
int GetNumberOfDrops(std::string_view dropStr, std::vector<int>& colorDropPositions) {
    return ConvertGemsOrColorClear::GetNumberOfDrops(dropStr, colorDropPositions);
}
} // namespace GXColourClearScripts
