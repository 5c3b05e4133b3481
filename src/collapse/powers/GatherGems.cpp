// Gathering gems of one type into one connected patch near the board's centre: the connected
// regions that can take the type are found cell by cell across frames, the patch is the group of
// lowest weight, and the board's collect moves the blocks. The done callback runs once whatever
// happens.
#include "collapse/powers/GatherGems.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "core/OrvCoroutineManager.h"
#include "core/OrvRandom.h"

using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;

namespace GXGather {

// Squared distance, enough for ordering and without a root. On an 8 by 8 board, column 4 row 4
// gives 0 and column 1 row 2 gives 9 + 4 = 13. A null cell or a missing board gives 0, the same as
// the centre.
float DistFromCenter(const PZGameGridCell* gc) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board || !gc) {
        return 0.0f;
    }
    const float dx = float(gc->gridColumn) - float(board->gridWidth) * 0.5f;
    const float dy = float(gc->gridRow) - float(board->gridHeight) * 0.5f;
    return dx * dx + dy * dy;
}

std::vector<Cells> SortConnectionsDict(const Connections& connections) {
    std::vector<std::pair<PZGameGridCell*, const Cells*>> starts;
    for (const auto& [start, group] : connections) {
        // Each cell of a group adds 10 to the weight, so size counts against it. A group of 3
        // starting at squared distance 4 weighs 34 and goes before a group of 2 at distance 20,
        // which weighs 40. The weight is written into the start cell itself, replacing its earlier
        // sortValue.
        start->sortValue = DistFromCenter(start) + 10.0f * float(group.size());
        starts.emplace_back(start, &group);
    }
    // Stable, so groups of equal weight keep the order in which the board scan found them.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first->sortValue < b.first->sortValue; });
    std::vector<Cells> groups;
    groups.reserve(starts.size());
    for (const auto& start : starts) {
        groups.push_back(*start.second);
    }
    return groups;
}

namespace {

// True only for a cell that holds a coloured block, so callers may read cell->block without a
// further check once this has passed.
bool ColourMatchMayDestroy(const PZGameGridCell* cell) {
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    return block && GXProto::GemTypeExtension::IsColoredGem(block->gemType) &&
           cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::ColorMatch, block->gemType);
}

} // namespace

// Targets and callback are taken by value because the routine lives on across frames, after the
// caller's own variables are gone. The finish lambda refers to the copy held in the coroutine's
// frame.
Engine::Routine GatherGemsCoroutine(std::vector<std::any> targets, std::function<void()> doneCallback, bool old) {
    // Every way out runs the callback once.
    const auto finish = [&doneCallback] {
        std::function<void()> run = std::move(doneCallback);
        doneCallback = nullptr;
        if (run) {
            run();
        }
    };
    PZGameBoard* board = PZGameBoard::Instance();
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing. The first target's block alone decides which gem type is gathered.
    PZGameGridCell* const* first = targets.empty() ? nullptr : std::any_cast<PZGameGridCell*>(&targets.front());
    const PZGameBlock* firstBlock = first && *first ? (*first)->block.Get() : nullptr;
    if (!board || !firstBlock || firstBlock->gemType == GXProto::GemType::None) {
        finish();
        co_return;
    }
    // Copied before the first yield, since the block may be gone by the time the scan resumes.
    const GXProto::GemType type = firstBlock->gemType;
    Connections connections;
    OrvCore::OrvCoroutineManager* slicer = OrvCore::OrvCoroutineManager::Instance();
    // Walks by index and reads the size again on each pass, because the cell list may change
    // during a yield and an iterator would then be invalid.
    for (std::size_t i = 0; i < board->gridCells.size(); ++i) {
        PZGameGridCell* cell = board->gridCells[i].Get();
        if (cell) {
            Cells group = board->GetConnectedGridCellsForGatherGems(cell, type);
            // A lone cell makes no patch. Every cell is tried as a start, so one region can come
            // up several times; among groups of equal size the start nearest the centre wins.
            if (group.size() > 1) {
                connections.emplace_back(cell, std::move(group));
            }
        }
        if (slicer && slicer->ShouldYield()) {
            co_await Engine::NextFrame{};
            // The board may have been replaced or removed while the routine waited, so the old
            // pointer must not be used after a yield.
            board = PZGameBoard::Instance();
            if (!board) {
                finish();
        co_return;
            }
        }
    }
    if (connections.empty()) {
        finish();
        co_return;
    }
    // Copied by value, as the sorted list is a temporary that ends with this statement. The list
    // is not empty here, so front() is valid.
    const Cells patch = SortConnectionsDict(connections).front();
    Cells overflow;
    for (const auto& ref : board->gridCells) {
        PZGameGridCell* cell = ref.Get();
        if (!cell || std::find(patch.begin(), patch.end(), cell) != patch.end() || !cell->CanContainGemType(type)) {
            continue;
        }
        // An empty cell always fits. For a filled one the test matches the one that chose the
        // targets: GatherTargetsOld asks for a colour match, GatherTargets for a shuffle. Change
        // each pair together.
        const bool fits = !cell->block || (old ? ColourMatchMayDestroy(cell) : cell->CanBeShuffled());
        if (fits) {
            overflow.push_back(cell);
        }
    }
    std::stable_sort(overflow.begin(), overflow.end(),
                     [](const PZGameGridCell* a, const PZGameGridCell* b) { return DistFromCenter(a) < DistFromCenter(b); });
    Cells collected;
    for (const std::any& target : targets) {
        if (PZGameGridCell* const* cell = std::any_cast<PZGameGridCell*>(&target); cell && *cell) {
            collected.push_back(*cell);
        }
    }
    // Waits for the collect to end, so the done callback never runs while that routine is still
    // going.
    co_await board->CollectBlocksCoroutine(type, collected, patch, overflow);
    finish();
}

// Draws up to count cells among the shufflable ones whose gem matches. The coroutine later reads
// the type from the first drawn cell's block, not from this argument. Without a board the
// candidates are empty.
GXPowerScript::Targets GatherTargets(int count, GXProto::GemType type) {
    Cells candidates;
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        for (const auto& ref : board->gridCells) {
            PZGameGridCell* cell = ref.Get();
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (block && PZGameBlock::DoGemTypesMatch(block->gemType, type, PZGameBlock::BlockColorMatchType::MatchAny) &&
                cell->CanBeShuffled()) {
                candidates.push_back(cell);
            }
        }
    }
    Cells drawn = GXPowerScript::GetTargetFromCandidates(count, candidates);
    GXPowerScript::Targets targets;
    for (PZGameGridCell* cell : drawn) {
        targets.emplace_back(cell);
    }
    return targets;
}

// Targets every cell of the most frequent coloured type, counted in one pass. For red, blue, blue,
// red, blue reaches 2 first and red's later 2 is not greater, so the blue cells are returned. With
// no fitting cell the result is empty, and the coroutine then finishes at once.
GXPowerScript::Targets GatherTargetsOld() {
    std::vector<std::pair<GXProto::GemType, Cells>> counted;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return {};
    }
    GXProto::GemType best = GXProto::GemType::None;
    std::size_t bestCount = 0;
    for (const auto& ref : board->gridCells) {
        PZGameGridCell* cell = ref.Get();
        if (!ColourMatchMayDestroy(cell)) {
            continue;
        }
        const GXProto::GemType type = cell->block->gemType;
        auto at = std::find_if(counted.begin(), counted.end(), [type](const auto& e) { return e.first == type; });
        if (at == counted.end()) {
            counted.emplace_back(type, Cells{});
            at = counted.end() - 1;
        }
        at->second.push_back(cell);
        // Among equal counts the type that reached the count first stays chosen.
        if (at->second.size() > bestCount) {
            bestCount = at->second.size();
            best = type;
        }
    }
    GXPowerScript::Targets targets;
    for (const auto& [type, cells] : counted) {
        if (type == best) {
            for (PZGameGridCell* cell : cells) {
                targets.emplace_back(cell);
            }
        }
    }
    return targets;
}

} // namespace GXGather

namespace {

void StartGather(const GXPowerScript::Targets& targets, AbilityTriggerScript::ParameterValues& values, bool old) {
    // The callback is taken out of the values, so this function must see that it runs: directly
    // when there is no runner, otherwise at the end of the coroutine.
    std::function<void()> done = values.TakeCallback();
    Engine::Behaviour* runner = GXPowerScript::CoroutineRunner();
    if (!runner) {
        if (done) {
            done();
        }
        return;
    }
    runner->StartRoutine(GXGather::GatherGemsCoroutine(targets, std::move(done), old));
}

} // namespace

GXPowerScript::Targets GatherGems::_GetTargets(ParameterValues& use) {
    // The count comes from the first of vals, the gem type from the second of minVals, so the use
    // must carry both.
    return GXGather::GatherTargets(use.vals[0], ParamObjectToEnum<GXProto::GemType>(use.minVals[1]));
}

void GatherGems::TriggerWithTargets(const Targets& targets, ParameterValues& use) { StartGather(targets, use, false); }

GXPowerScript::Targets GatherGems_OLD::_GetTargets(ParameterValues&) { return GXGather::GatherTargetsOld(); }

void GatherGems_OLD::TriggerWithTargets(const Targets& targets, ParameterValues& use) {
    StartGather(targets, use, true);
}

namespace GXBoardScripts {
void RegisterGatherScripts(std::vector<std::string>* names) {
    Add<GatherGems>(names, "GatherGems");
    Add<GatherGems_OLD>(names, "GatherGems_OLD");
}
} // namespace GXBoardScripts
