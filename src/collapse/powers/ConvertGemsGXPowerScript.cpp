/*
 * Turns the blocks of chosen cells into other pieces, driven by a short text that pairs
 * alternatives with counts. StartConversion hands the use's callback to ConvertGemsCoroutine,
 * which parses the text once, then walks entries and targets together, drawing an alternative for
 * a target just before converting it. Cells rather than blocks carry the state between waits,
 * because a block may be gone when the routine resumes. When the walk ends, early or not, the
 * routine lets destruction finish, drops the blocks, waits for the drop and then runs the
 * callback, so what follows finds a settled board.
 */
#include "collapse/powers/ConvertGemsGXPowerScript.h"

#include <any>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacleLayered.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/OrvRandom.h"
#include "core/TextSplit.h"
#include "core/data/GemModifier.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"

using GT = GXProto::GemType;
using GXProto::PZGameBlock;
using GXProto::PZGameGridCell;

namespace {

// A whole number, or none when the text is not one.
std::optional<int> WholeNumber(std::string_view text) {
    const std::string digits(Engine::Trim(text));
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // The number must fill the whole trimmed text: " 3 " gives 3, while "3x" leaves the end
    // pointer on the x and gives none.
    if (digits.empty() || !end || *end != '\0') {
        return std::nullopt;
    }
    return int(value);
}

} // namespace

std::vector<ConvertGemsGXPowerScript::Entry> ConvertGemsGXPowerScript::ParseConversionText(std::string_view text) {
    std::vector<Entry> entries;
    for (const std::string& piece : OrvCore::SplitAll(text, ',')) {
        const auto colon = piece.find(':');
        Entry entry;
        entry.options = piece.substr(0, colon);
        if (entry.options.empty()) {
            continue;
        }
        if (colon != std::string::npos) {
            const std::string rest = piece.substr(colon + 1);
            // The count is the text between the first and second colon, so "A:3:x" gives 3 and
            // "A:" gives 1. Zero and negative numbers are kept as read; such an entry then takes
            // no target.
            entry.count = WholeNumber(rest.substr(0, rest.find(':'))).value_or(1);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<GT> ConvertGemsGXPowerScript::SpawnableColourClears() {
    std::vector<GT> clears;
    for (GT colour : GXProto::UsedColorGemTypes()) {
        const GT clear = GXProto::GemTypeExtension::GetColorClearPowerGemType(colour);
        // A colour without a clear piece must stay out of the list: the routine reads gem type
        // None as a request to raise the multiplier.
        if (clear != GT::None) {
            clears.push_back(clear);
        }
    }
    return clears;
}

std::vector<std::optional<ConvertGemsGXPowerScript::Alternative>>
ConvertGemsGXPowerScript::ResolveAlternatives(std::string_view options, const std::vector<GT>& colourClears) {
    static const GT lineClears[] = {GT::Power_ClearHorizontal, GT::Power_ClearVertical};
    std::vector<std::optional<Alternative>> alternatives;
    // Each written option adds exactly one element, which keeps the later even draw fair between
    // options. With "Power_ClearLine|X", X has one chance in two and each line direction one in
    // four. Random options are drawn here even if another option is then chosen.
    for (const std::string& option : OrvCore::SplitAll(options, '|')) {
        const auto dot = option.find('.');
        const std::string gemName = option.substr(0, dot);
        if (gemName == "Power_ClearLine") {
            alternatives.push_back(Alternative{lineClears[OrvCore::OrvRandom::GetRandomIndex(2)], {}});
            continue;
        }
        if (gemName == "Power_ClearColor") {
            if (colourClears.empty()) {
                // The empty element holds the option's place. Dropping it would hand its share of
                // the draw to the other options instead of leaving the target unchanged.
                alternatives.emplace_back(std::nullopt);
            } else {
                const int pick = OrvCore::OrvRandom::GetRandomIndex(int(colourClears.size()));
                alternatives.push_back(Alternative{colourClears[std::size_t(pick)], {}});
            }
            continue;
        }
        Alternative alternative;
        alternative.gemType = ParamToEnum<GT>(gemName);
        if (dot != std::string::npos) {
            // The part after the dot is read for any gem name, so a bad obstacle name is an error
            // even where the value would be ignored.
            const GXProto::ObstacleType obstacle = ParamToEnum<GXProto::ObstacleType>(option.substr(dot + 1));
            if (alternative.gemType == GT::Obstacle) {
                alternative.obstacleType = obstacle;
            }
        }
        alternatives.emplace_back(alternative);
    }
    return alternatives;
}

bool ConvertGemsGXPowerScript::BothIntegers(const std::any& min, const std::any& max) {
    // The pointer form of any_cast gives null for another type instead of throwing. The test is on
    // the pointer, not the number, so a stored 0 counts as an integer.
    return std::any_cast<int>(&min) && std::any_cast<int>(&max);
}

void ConvertGemsGXPowerScript::StartConversion(const Targets& targets, std::string text, ParameterValues& values,
                                               bool trigger, std::optional<std::string> spawnParams, int multiplier,
                                               CandidateTest isCandidate) {
    // Taken before the runner is looked up, because both paths need it: called here without a
    // runner, otherwise moved into the routine.
    std::function<void()> done = values.TakeCallback();
    Engine::Behaviour* runner = CoroutineRunner();
    if (!runner) {
        if (done) {
            done();
        }
        return;
    }
    runner->StartRoutine(ConvertGemsCoroutine(targets, std::move(text), trigger, std::move(done), 0.0f,
                                              std::move(spawnParams), multiplier, std::move(isCandidate)));
}

// The parameters are held by value because the routine outlives the call that started it; a
// reference or view could dangle after the first wait.
Engine::Routine ConvertGemsGXPowerScript::ConvertGemsCoroutine(Targets targets, std::string gemInfosStr,
                                                               bool triggerConvertedGems,
                                                               std::function<void()> doneCallback,
                                                               float initialDelayInSecs,
                                                               std::optional<std::string> spawnParams, int multiplier,
                                                               CandidateTest isCandidateCallback) {
    co_await Engine::WaitForSeconds{initialDelayInSecs};
    const std::vector<Entry> entries = ParseConversionText(gemInfosStr);
    const std::vector<GT> colourClears = SpawnableColourClears();
    GXProto::BattleVFXController* effects =
        GXProto::BattleVFXController::HasInstance() ? GXProto::BattleVFXController::Instance() : nullptr;
    // Without an effects controller the step and gem delays are both zero, and the conversions
    // still run.
    const float gemDelay = effects ? effects->AbilityGemDestroyDelay : 0.0f;
    int converted = 0;
    bool failed = false;
    std::size_t t = 0;
    // One target index runs across all entries. With "A:2,B:1", targets 0 and 1 get A and target 2
    // gets B. Surplus counts are cut off at the last target, and targets beyond the summed counts
    // stay as they are.
    for (std::size_t e = 0; e < entries.size() && t < targets.size() && !failed; ++e) {
        for (int taken = 0; taken < entries[e].count && t < targets.size(); ++taken) {
            PZGameGridCell* const* asCell = std::any_cast<PZGameGridCell*>(&targets[t]);
            PZGameGridCell* cell = asCell ? *asCell : nullptr;
            const float stepDelay = effects ? effects->ReturnConvertGemDelay(int(t)) : 0.0f;
            // Advanced before the checks below, so a skipped target still uses up one of the
            // entry's count and later targets keep the entry meant for them.
            ++t;
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            // A block already on its way out is not converted: replacing it would take it twice.
            if (!block || block->respawnGemType != GT::None || block->isBeingDestroyed || block->isDestroyed ||
                (isCandidateCallback && !isCandidateCallback(block))) {
                continue;
            }
            std::vector<std::optional<Alternative>> alternatives;
            try {
                // Resolved anew for each target, so two targets of the same entry can receive
                // different line directions or colours.
                alternatives = ResolveAlternatives(entries[e].options, colourClears);
            } catch (const std::exception& error) {
                Engine::Journey::Log("power error convert \"" + gemInfosStr + "\" " + error.what());
                // The break leaves just the inner loop; the flag stops the outer one. Control then
                // reaches the settling steps below, so conversions already made are still followed
                // by a drop and the callback.
                failed = true;
                break;
            }
            if (alternatives.empty()) {
                continue;
            }
            const std::optional<Alternative> chosen =
                alternatives[std::size_t(OrvCore::OrvRandom::GetRandomIndex(int(alternatives.size())))];
            if (!chosen) {
                continue;
            }
            if (chosen->gemType == GT::None) {
                // Checked before the waits, so a use that adds nothing costs no delay.
                if (multiplier < 1) {
                    continue;
                }
                co_await Engine::WaitForSeconds{stepDelay};
                co_await Engine::WaitForSeconds{gemDelay};
                // Read again from the cell, since the block seen before the waits may have been
                // replaced or removed. The multiplier is added to the current counter: 2 with a
                // multiplier of 3 becomes 5.
                if (PZGameBlock* still = cell->block.Get()) {
                    still->SetGemModifier(GemModifier::Multiplier, std::any(still->Counter() + multiplier), std::any(), -1,
                                          true);
                    ++converted;
                }
                continue;
            }
            co_await Engine::WaitForSeconds{stepDelay};
            co_await Engine::WaitForSeconds{gemDelay};
            // The earlier pointer may be stale after two waits, so the cell is asked again and a
            // block that began its destruction meanwhile is left alone.
            block = cell->block.Get();
            if (!block || block->isBeingDestroyed || block->isDestroyed) {
                continue;
            }
            bool done = false;
            GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
            if (chosen->gemType == GT::Obstacle) {
                GXProto::SharedSpritesHolderGX* sprites =
                    GXProto::SharedSpritesHolderGX::HasInstance() ? GXProto::SharedSpritesHolderGX::Instance() : nullptr;
                PZGameBlock* obstacleTemplate = sprites ? sprites->GetObstaclePrefab(chosen->obstacleType) : nullptr;
                // The template is checked before the old block is removed, so a missing one leaves
                // the cell untouched and uncounted.
                if (obstacleTemplate && board) {
                    // Off the board first, so that no tally or later step still finds the old block.
                    board->RemoveBlock(block);
                    cell->SetBlock(nullptr);
                    Engine::Object::Destroy(block->gameObject());
                    board->SpawnBlock(cell->gridColumn, cell->gridRow, board->GetWorldBlockX(cell->gridColumn),
                                      board->GetWorldBlockY(cell->gridRow), "", GT::Obstacle, false,
                                      obstacleTemplate, spawnParams.value_or(""), true, false);
                    // Success is judged by the cell holding a block again, as it was emptied just
                    // before the spawn.
                    done = bool(cell->block);
                }
            } else {
                if (auto* levelBoard = dynamic_cast<GXProto::GXGameBoard*>(board)) {
                    levelBoard->ConvertGem(block, chosen->gemType, PZGameBlock::DestroyType::Ability);
                }
                done = true;
            }
            if (!done) {
                continue;
            }
            ++converted;
            // A new piece gets the multiplier outright, 3 giving 3, unlike the None case, which
            // adds to the old counter. The block is read through the cell because the conversion
            // may have put another one there.
            if (multiplier > 0 && cell->block) {
                cell->block->SetGemModifier(GemModifier::Multiplier, std::any(multiplier), std::any(), -1, true);
            }
            if (triggerConvertedGems && cell->block) {
                co_await Engine::WaitForSeconds{0.2f};
                GXProto::PZGame* driver = GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr;
                // The cell may have been emptied during the short pause, so its block is tested
                // again. The loop goes on without waiting for this destruction; a later target
                // already caught in it is passed over by the check at the top.
                if (driver && cell->block) {
                    driver->DestroyGridCell(cell, GXPowerScript::AnnouncedMatch(cell), nullptr,
                                            PZGameBlock::DestroyType::Ability, 0, 0, false, -1, false);
                }
            }
        }
    }
    GXProto::PZGame* driver = GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr;
    // Destruction must end before the drop, or blocks would fall while cells are still being
    // cleared.
    while (driver && !driver->IsDoneDestroyingBlocks(0, 0)) {
        co_await Engine::NextFrame{};
    }
    if (driver) {
        driver->DropBlocks(false, false, false, false, false);
    }
    // The board is looked up again each frame, so the wait also ends if the board goes away.
    while (GXProto::PZGameBoard::Instance() && !GXProto::PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
        co_await Engine::NextFrame{};
    }
    Engine::Journey::Log("power convert " + gemInfosStr + " converted=" + std::to_string(converted));
    if (doneCallback) {
        doneCallback();
    }
}
